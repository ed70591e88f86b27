#pragma once
// Moves its object's local position towards a target with a critically damped pull, then
// disables itself and raises onFinished. Layouts and panels use it to settle content smoothly.

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace Engine {

class SceneObject;

class SpringPosition : public Component {
    KORVAN_OBJECT(SpringPosition, Component)
public:
    // Local position.
    glm::vec3 target{0.0f};
    // How fast it closes in: the remaining distance shrinks by e every 1/strength seconds.
    float strength = 10;
    Event<> onFinished;

    // enabled, target, strength.
    void VisitFields(FieldVisitor& visitor) override;

    // Starts (or redirects) the object's spring towards the local `position`.
    static SpringPosition& Begin(SceneObject& object, const glm::vec3& position, float strength);

    // Called by the UI layout phase while enabled.
    void Update(float deltaSeconds);

protected:
    void OnEnable() override;
};

}  // namespace Engine
