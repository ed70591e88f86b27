/*
 * Turns the eased factor into an alpha on the object's widget, which is looked up when first
 * needed and kept in a reference.
 */
#include "platform/ui/TweenAlpha.h"

#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Widget.h"

namespace Engine {

void TweenAlpha::VisitFields(FieldVisitor& visitor) {
    Tween::VisitFields(visitor);
    visitor("from", from);
    visitor("to", to);
}

TweenAlpha& TweenAlpha::Begin(SceneObject& object, float duration, float alpha) {
    TweenAlpha* tween = object.GetComponent<TweenAlpha>();
    if (!tween) {
        tween = &object.AddComponent<TweenAlpha>();
    }
    // Read before ResetToBeginning writes an alpha: a fade cut off at 0.4 starts again from 0.4.
    tween->from = tween->GetValue();
    tween->to = alpha;
    tween->duration = duration;
    // Play sets the direction first, so the reset picks factor 0 and shows `from`.
    tween->Play(true);
    tween->ResetToBeginning();
    return *tween;
}

Widget* TweenAlpha::GetTarget() const {
    // Looked up again while empty, so a widget added later is found.
    if (!target) {
        target = GetObject().GetComponent<Widget>();
    }
    return target.Get();
}

float TweenAlpha::GetValue() const {
    const Widget* widget = GetTarget();
    return widget ? widget->GetAlpha() : 1.0f;
}

void TweenAlpha::OnSample(float value, bool finished) {
    (void)finished;
    Widget* widget = GetTarget();
    if (!widget) {
        // Samples come every frame while playing, so the error is logged once per tween.
        if (!missingReported) {
            missingReported = true;
            Log::Error("TweenAlpha::OnSample(): \"" + GetObject().name +
                           "\" has no widget or panel to fade; add one to the object",
                       this);
        }
        return;
    }
    widget->SetAlpha(MathUtil::LerpUnclamped(from, to, value));
}

}  // namespace Engine
