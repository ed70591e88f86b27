/*
 * Adds a step to the camera's pivot in each frame in which the button is held. The press handler
 * only stores isPressed, which OnFrame reads. The camera's velocities are not involved, so there
 * is no glide, and its Apply brings the pivot back inside the pan bounds.
 */
#include "camera/PanBtn.h"

#include "camera/MOPZCamera.h"
#include "platform/input/Input.h"
#include "platform/reflect/FieldVisitor.h"

namespace StandardConfigurator {

namespace {

// World axes whatever the camera's yaw: left moves the pivot towards +x, right towards -x.
[[nodiscard]] glm::vec3 PivotStep(PanDirection direction) {
    switch (direction) {
        case PanDirection::Up:
            return {0.0f, 1.0f, 0.0f};
        case PanDirection::Down:
            return {0.0f, -1.0f, 0.0f};
        case PanDirection::Left:
            return {1.0f, 0.0f, 0.0f};
        case PanDirection::Right:
            return {-1.0f, 0.0f, 0.0f};
    }
    // A value outside the four directions moves nothing.
    return glm::vec3(0.0f);
}

}  // namespace

void PanBtn::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("direction", direction);
    visitor("speed", speed);
}

void PanBtn::OnFrame() {
    MOPZCamera* camera = MOPZCamera::instance.Get();
    if (!isPressed || camera == nullptr)
        return;
    const auto frameTime = static_cast<float>(Engine::Input::StateOf(*GetWorld()).GetDeltaTime());
    // Scaling by frame time keeps the speed steady: at speed 0.5, a frame of 0.02 seconds moves
    // 0.01 metres.
    camera->pivot += PivotStep(direction) * frameTime * speed;
}

}  // namespace StandardConfigurator
