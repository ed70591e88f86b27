#pragma once
// The scene tools' bar over the room: kept centred at the bottom of the room the product menu
// and the inspector card leave free, and shown only while the product menu is, so it belongs
// to the room and not to the series menu or the start-up.

#include <vector>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace Ui {

class ToolsBar : public Engine::Component {
    KORVAN_OBJECT(ToolsBar, Engine::Component)
public:
    Engine::Ref<Engine::Widget> bar;
    // The product menu on the left; the bar shows while it does.
    Engine::Ref<Engine::Widget> menu;
    // The cards that open on the right (the inspector, the custom wall); the bar keeps beside
    // the one that shows.
    std::vector<Engine::Ref<Engine::Widget>> cards;
    // Virtual pixels between the screen's bottom and the bar.
    float margin = 12;
    // Buttons in the screen's bottom corners (the AR button): where the bar would cover one, as
    // on a phone, it stands `margin` above it instead.
    std::vector<Engine::Ref<Engine::Widget>> keepAbove;

    // enabled, bar, menu, cards, margin, keepAbove.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Shows or hides the bar and centres it in the room left free; the late hook runs it.
    void Place();

protected:
    void OnLateFrame() override { Place(); }
};

}  // namespace Ui
