#pragma once
// The dimension lines' button: turns the room's measurer on and off and shows which it is, in
// the accent colour while the lines show, whatever turned them on.

#include "platform/math/Color.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace StandardConfigurator {
class Measurer;
}  // namespace StandardConfigurator

namespace Ui {

class MeasurerToggle : public Engine::Component {
    KORVAN_OBJECT(MeasurerToggle, Engine::Component)
public:
    // None: the measurer created last.
    Engine::Ref<StandardConfigurator::Measurer> measurer;
    // The button's face, and the icon and caption on it.
    Engine::Ref<Engine::Widget> face;
    Engine::Ref<Engine::Label> icon;
    Engine::Ref<Engine::Label> caption;
    Engine::Color onColor = Engine::Color::White();
    Engine::Color offColor = Engine::Color::White();
    Engine::Color onTextColor = Engine::Color::White();
    Engine::Color offTextColor = Engine::Color::Black();

    // enabled, measurer, face, icon, caption, onColor, offColor, onTextColor, offTextColor.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Bound to the button.
    void Toggle();
    [[nodiscard]] bool IsOn() const;

protected:
    void OnLateFrame() override;

private:
    [[nodiscard]] StandardConfigurator::Measurer* Target() const;
};

}  // namespace Ui
