/*
 * Closes a share of the remaining distance to the target on each update, then sets the position
 * exactly on it, turns the component off and raises onFinished.
 */
#include "platform/ui/SpringPosition.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/UiLayoutSystem.h"

namespace Engine {
namespace {

// Closer than this (local units) the spring snaps onto its target.
constexpr float kArrivalDistance = 0.01f;

}  // namespace

void SpringPosition::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("target", target);
    visitor("strength", strength);
}

SpringPosition& SpringPosition::Begin(SceneObject& object, const glm::vec3& position,
                                      float strength) {
    SpringPosition* spring = object.GetComponent<SpringPosition>();
    // An object keeps one spring, so a second call redirects the motion under way.
    if (!spring) {
        spring = &object.AddComponent<SpringPosition>();
    }
    spring->target = position;
    spring->strength = strength;
    spring->SetEnabled(true);
    return *spring;
}

void SpringPosition::OnEnable() {
    (void)UiLayoutSystem::Of(*GetWorld());
}

void SpringPosition::Update(float deltaSeconds) {
    Transform& transform = GetTransform();
    const glm::vec3 position = transform.localPosition;
    // The exponential makes progress independent of frame length: at strength 10, 0.1 seconds
    // closes about 63% of the distance in one step or in two.
    const float pull = 1.0f - std::exp(-strength * deltaSeconds);
    const glm::vec3 pulled = position + (target - position) * pull;
    transform.SetLocalPosition(pulled);
    if (glm::distance(pulled, target) < kArrivalDistance) {
        transform.SetLocalPosition(target);
        // Disabled before the event, so a handler may call Begin again and the spring stays
        // enabled.
        SetEnabled(false);
        onFinished.Invoke();
    }
}

}  // namespace Engine
