#pragma once
// The button that leaves the room for the series menu, after the user confirmed in the popup
// that the scene will be lost. The scene is emptied only when a series or AR is chosen there.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Ui {
class WindowBase;
}  // namespace Ui

namespace Ui {

class BtnReturnToSeries : public Engine::Component {
    KORVAN_OBJECT(BtnReturnToSeries, Engine::Component)
public:
    // The series menu window.
    Engine::Ref<WindowBase> seriesMenu;

    // enabled, seriesMenu.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void OnClick();
};

}  // namespace Ui
