#pragma once
// A clickable control: it raises onClick when clicked while enabled, and shows its state on its
// target widget through a sprite name and a colour per state (normal, hover, pressed, disabled).
// The state colours tint the target's own colour, taken when the button is created and again
// whenever something else recolours the target; the alpha stays the widget's, so fades work on
// buttons too. Layouts bind click handlers in onClick (an
// authored event); code adds to them through onClick or replaces them all with SetOnClick.

#include <string>

#include "platform/math/Color.h"
#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiPointerHandler.h"

namespace Engine {

class Widget;

enum class ButtonState { Normal, Hover, Pressed, Disabled };
KORVAN_ENUM_TABLE(ButtonState, {"Normal", 0}, {"Hover", 1}, {"Pressed", 2}, {"Disabled", 3})

class Button : public Component, public UiPointerHandler {
    KORVAN_OBJECT(Button, Component)
public:
    // The widget that shows the state; none: the first widget on this object.
    Ref<Widget> target;
    // Sprite names for a sprite target; an empty one keeps the normal sprite.
    std::string normalSprite;
    std::string hoverSprite;
    std::string pressedSprite;
    std::string disabledSprite;
    // Tints (multiplied into the target's own colour) for each state; white leaves it as it is.
    Color normalColor = Color::White();
    Color hoverColor = Color::White();
    Color pressedColor = Color::White();
    Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    // A disabled button still takes the pointer (nothing behind it is pressed) but never clicks.
    bool isEnabled = true;
    AuthoredEvent<> onClick;

    // enabled, target, the four sprite names, the four colours, isEnabled, onClick.
    void VisitFields(FieldVisitor& visitor) override;

    // Replaces every click handler, authored ones included, by this one.
    void SetOnClick(Event<>::Handler handler);
    void SetIsEnabled(bool value);
    [[nodiscard]] ButtonState GetState() const;
    [[nodiscard]] Widget* GetTarget() const;
    // The target's own colour that the state colours tint; code that recolours the target sets
    // it here.
    [[nodiscard]] Color GetBaseColor() const { return baseColor; }
    void SetBaseColor(Color color);
    // What a click does: raises onClick when the button is usable. Returns whether it did.
    bool Click();

    void OnUiHover(bool isOver) override;
    void OnUiPress(bool isDown) override;
    void OnUiClick() override { (void)Click(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyState();

    Color baseColor = Color::White();
    // What the last state change gave the target.
    Color applied = Color::White();
    bool hasApplied = false;
    bool hovered = false;
    bool pressed = false;
};

}  // namespace Engine
