/*
 * Keeps hover, press and enabled flags, derives one state from them and shows that state on the
 * target widget. The pointer callbacks and setters change a flag or colour and then call
 * ApplyState, which alone writes to the widget. Clicking is separate: it checks that the button is
 * usable and raises onClick.
 */
#include "platform/ui/Button.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"

namespace Engine {

void Button::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("target", target);
    visitor("normalSprite", normalSprite);
    visitor("hoverSprite", hoverSprite);
    visitor("pressedSprite", pressedSprite);
    visitor("disabledSprite", disabledSprite);
    visitor("normalColor", normalColor);
    visitor("hoverColor", hoverColor);
    visitor("pressedColor", pressedColor);
    visitor("disabledColor", disabledColor);
    visitor("isEnabled", isEnabled);
    visitor("onClick", onClick);
}

void Button::SetOnClick(Event<>::Handler handler) {
    // Authored calls and code listeners are kept apart, so both have to be emptied.
    onClick.calls.clear();
    onClick.RemoveAllListeners();
    onClick.AddListener(std::move(handler));
}

void Button::SetIsEnabled(bool value) {
    isEnabled = value;
    ApplyState();
}

ButtonState Button::GetState() const {
    if (!isEnabled) {
        return ButtonState::Disabled;
    }
    if (pressed) {
        // Dragged off the button, a press shows nothing: releasing there does not click.
        return hovered ? ButtonState::Pressed : ButtonState::Normal;
    }
    return hovered ? ButtonState::Hover : ButtonState::Normal;
}

Widget* Button::GetTarget() const {
    return target ? target.Get() : GetObject().GetComponent<Widget>();
}

bool Button::Click() {
    // The pointer state plays no part here, so code can call Click directly.
    if (!isEnabled || !IsActiveAndEnabled()) {
        return false;
    }
    onClick.Invoke();
    return true;
}

void Button::OnUiHover(bool isOver) {
    hovered = isOver;
    ApplyState();
}

void Button::OnUiPress(bool isDown) {
    pressed = isDown;
    ApplyState();
}

void Button::SetBaseColor(Color color) {
    baseColor = color;
    ApplyState();
}

void Button::OnCreate() {
    if (const Widget* widget = GetTarget()) {
        baseColor = widget->color;
    }
}

void Button::OnEnable() {
    ApplyState();
}

// Forgets the pointer, so a button hidden while pressed does not come back pressed; OnEnable then
// shows the fresh state.
void Button::OnDisable() {
    hovered = false;
    pressed = false;
}

void Button::ApplyState() {
    Widget* widget = GetTarget();
    if (!widget) {
        return;
    }
    const ButtonState state = GetState();
    // Both arrays are indexed by ButtonState and must keep its order.
    const Color colors[] = {normalColor, hoverColor, pressedColor, disabledColor};
    const std::string* names[] = {&normalSprite, &hoverSprite, &pressedSprite, &disabledSprite};
    const auto index = static_cast<std::size_t>(state);
    const Color& tint = colors[index];
    // A colour someone else gave the target since (a dynamic-colour binding) is its new own
    // colour; tinting the old one would undo it at the next hover.
    const Color current = widget->color;
    // Alpha is left out of the comparison, so a fade is not taken for a new colour. Example: base
    // red 0.8 under a 0.5 tint shows 0.4; if a binding then writes 0.6, the base becomes 0.6 and
    // this pass shows 0.3.
    if (hasApplied &&
        (current.r != applied.r || current.g != applied.g || current.b != applied.b)) {
        baseColor = {current.r, current.g, current.b, baseColor.a};
    }
    widget->color = {baseColor.r * tint.r, baseColor.g * tint.g, baseColor.b * tint.b, current.a};
    applied = widget->color;
    hasApplied = true;
    if (auto* sprite = dynamic_cast<Sprite*>(widget)) {
        // A state without a name falls back to the normal sprite; if that is empty too, the widget
        // keeps the sprite it has.
        const std::string& name = names[index]->empty() ? normalSprite : *names[index];
        if (!name.empty()) {
            sprite->spriteName = name;
        }
    }
}

}  // namespace Engine
