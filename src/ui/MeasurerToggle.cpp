/*
 * Switches a measurer and paints the button's face, icon and caption from that measurer's `on`
 * flag. The toggle keeps no on/off state of its own: Target picks the measurer at each call and
 * OnLateFrame repaints from it, so a switch made elsewhere shows as well.
 */
#include "ui/MeasurerToggle.h"

#include "core/Measurer.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Ui {

using StandardConfigurator::Measurer;

void MeasurerToggle::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("measurer", measurer);
    visitor("face", face);
    visitor("icon", icon);
    visitor("caption", caption);
    visitor("onColor", onColor);
    visitor("offColor", offColor);
    visitor("onTextColor", onTextColor);
    visitor("offTextColor", offTextColor);
}

// An assigned measurer wins over the shared instance. The result can be null, so callers test it.
Measurer* MeasurerToggle::Target() const {
    return measurer ? measurer.Get() : Measurer::instance.Get();
}

void MeasurerToggle::Toggle() {
    if (Measurer* target = Target())
        target->Toggle();
    // Repaints at once instead of waiting for the next late frame; with no measurer this gives the
    // off colours.
    OnLateFrame();
}

bool MeasurerToggle::IsOn() const {
    const Measurer* target = Target();
    return target != nullptr && target->on;
}

void MeasurerToggle::OnLateFrame() {
    const bool on = IsOn();
    if (Engine::Widget* widget = face.Get()) {
        const Engine::Color color = on ? onColor : offColor;
        // The button tints the colour it knows as the face's own.
        if (auto* button = widget->GetObject().GetComponent<Engine::Button>())
            button->SetBaseColor(color);
        else
            widget->color = color;
    }
    for (Engine::Label* label : {icon.Get(), caption.Get()}) {
        if (label != nullptr)
            label->color = on ? onTextColor : offTextColor;
    }
}

}  // namespace Ui
