#pragma once
// Slides its object's local position from `from` to `to`.

#include <glm/vec3.hpp>

#include "platform/ui/Tween.h"

namespace Engine {

class SceneObject;

class TweenPosition : public Tween {
    KORVAN_OBJECT(TweenPosition, Tween)
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

    // The tween's fields, then from, to.
    void VisitFields(FieldVisitor& visitor) override;

    // Slides `object` from where it is to the local `position` over `duration` seconds, with the
    // object's TweenPosition (added when it has none), played forward from the start.
    static TweenPosition& Begin(SceneObject& object, float duration, const glm::vec3& position);

protected:
    void OnSample(float value, bool finished) override;
};

}  // namespace Engine
