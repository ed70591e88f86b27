/*
 * Maps the camera's zoom range onto a slider value from 0 to 1 and back. OnFrame copies the
 * distance to the slider, so gestures and buttons show up there, while OnSliderChanged writes the
 * distance from the slider.
 */
#include "camera/ZoomSlider.h"

#include "camera/MOPZCamera.h"
#include "platform/reflect/FieldVisitor.h"

namespace StandardConfigurator {

void ZoomSlider::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("slider", slider);
}

void ZoomSlider::OnFrame() {
    MOPZCamera* camera = MOPZCamera::instance.Get();
    if (!slider || camera == nullptr)
        return;
    const glm::vec2 limits = camera->zoomClamp;
    // With limits 1 and 8, a distance of 4.5 shows as 3.5 / 7 = 0.5, and OnSliderChanged turns 0.5
    // back into 4.5.
    const float range = limits.y - limits.x;
    // Written without SetValue so that showing the distance does not raise the change handler.
    slider->value = range != 0.0f ? (camera->pyz.z - limits.x) / range : 0.0f;
    slider->UpdateVisuals();
}

void ZoomSlider::OnSliderChanged() {
    MOPZCamera* camera = MOPZCamera::instance.Get();
    if (!slider || camera == nullptr)
        return;
    const glm::vec2 limits = camera->zoomClamp;
    camera->pyz.z = limits.x + (limits.y - limits.x) * slider->GetValue();
}

}  // namespace StandardConfigurator
