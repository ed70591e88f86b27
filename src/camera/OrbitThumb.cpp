/*
 * Turns a held press into direct changes of the camera's pitch and yaw, adding nothing to its
 * gliding velocities. OnUiPress records the press, sets the camera's lock and recentres the knob
 * on release. While pressed, OnFrame measures the pointer from ScreenCentre, shortens the offset
 * to the leash, moves the knob there and turns the camera; the camera's Apply keeps the angles
 * within their limits.
 */
#include "camera/OrbitThumb.h"

#include <glm/geometric.hpp>

#include "camera/MOPZCamera.h"
#include "platform/input/Input.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiMath.h"
#include "platform/ui/UiRoot.h"

namespace StandardConfigurator {

void OrbitThumb::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("maxSpeed", maxSpeed);
    visitor("knob", knob);
    visitor("knobLeash", knobLeash);
}

void OrbitThumb::OnUiPress(bool isDown) {
    isPressed = isDown;
    if (MOPZCamera* camera = MOPZCamera::instance.Get())
        camera->lockControls = isDown;
    if (!isDown && knob)
        knob->transform.SetLocalPosition(glm::vec3(0.0f));
}

// Leaves centre untouched when it returns false.
bool OrbitThumb::ScreenCentre(glm::vec2& centre) const {
    const Engine::UiRoot* root = Engine::UiRoot::Of(GetObject());
    if (root == nullptr)
        return false;
    const glm::mat4 toRoot = Engine::UiMath::RelativeMatrix(GetObject(), &root->GetObject());
    centre = root->VirtualToScreen(Engine::UiMath::TransformPoint(toRoot, {0.0f, 0.0f}));
    return true;
}

void OrbitThumb::PlaceKnob(glm::vec2 screen) {
    const Engine::UiRoot* root = Engine::UiRoot::Of(GetObject());
    if (!knob || root == nullptr)
        return;
    const Engine::SceneObject* parent = knob->GetParent();
    // Local position is relative to the knob's parent, so the screen point is converted into the
    // parent's space; depth is kept.
    const glm::vec2 local = root->ScreenToLocal(parent != nullptr ? *parent : GetObject(), screen);
    knob->transform.SetLocalPosition({local.x, local.y, knob->transform.localPosition.z});
}

void OrbitThumb::OnFrame() {
    MOPZCamera* camera = MOPZCamera::instance.Get();
    glm::vec2 centre{0.0f};
    if (!isPressed || camera == nullptr || knobLeash <= 0.0f || !ScreenCentre(centre))
        return;
    const Engine::InputState& input = Engine::Input::StateOf(*GetWorld());
    glm::vec2 pointer = input.GetPointerPosition();
    const glm::vec2 offset = pointer - centre;
    // The leash is positive here, so a longer offset is never zero and can be normalised.
    if (glm::length(offset) > knobLeash)
        pointer = centre + glm::normalize(offset) * knobLeash;
    PlaceKnob(pointer);
    // With a leash of 10, an offset of (30, 40) is cut to (6, 8) and gives a deflection of (0.6,
    // 0.8).
    const glm::vec2 deflection = (pointer - centre) / knobLeash;
    const auto step = static_cast<float>(input.GetDeltaTime()) * maxSpeed;
    camera->pyz.y += deflection.x * step;
    camera->pyz.x -= deflection.y * step;
}

}  // namespace StandardConfigurator
