#include "camera/ZoomBtn.h"

#include "camera/MOPZCamera.h"
#include "platform/input/Input.h"
#include "platform/reflect/FieldVisitor.h"

namespace StandardConfigurator {

void ZoomBtn::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("direction", direction);
    visitor("speed", speed);
}

void ZoomBtn::OnFrame() {
    MOPZCamera* camera = MOPZCamera::instance.Get();
    if (!isPressed || camera == nullptr)
        return;
    const auto frameTime = static_cast<float>(Engine::Input::StateOf(*GetWorld()).GetDeltaTime());
    // Linear, unlike the pinch; the camera's own clamp keeps it within its limits.
    const float step = frameTime * speed;
    camera->pyz.z += direction == ZoomDirection::In ? -step : step;
}

}  // namespace StandardConfigurator
