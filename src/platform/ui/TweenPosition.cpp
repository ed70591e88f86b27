/*
 * Writes the object's local position as a straight blend between two points, driven by the eased
 * factor.
 */
#include "platform/ui/TweenPosition.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Engine {

void TweenPosition::VisitFields(FieldVisitor& visitor) {
    Tween::VisitFields(visitor);
    visitor("from", from);
    visitor("to", to);
}

TweenPosition& TweenPosition::Begin(SceneObject& object, float duration,
                                    const glm::vec3& position) {
    TweenPosition* tween = object.GetComponent<TweenPosition>();
    if (!tween) {
        tween = &object.AddComponent<TweenPosition>();
    }
    // Starting at the present position lets a new slide take over a running one without a jump.
    tween->from = object.transform.localPosition;
    tween->to = position;
    tween->duration = duration;
    tween->Play(true);
    tween->ResetToBeginning();
    return *tween;
}

void TweenPosition::OnSample(float value, bool finished) {
    (void)finished;
    // An x from 10 to 30 at value 0.25 gives 15.
    GetTransform().SetLocalPosition(from + (to - from) * value);
}

}  // namespace Engine
