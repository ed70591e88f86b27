/*
 * Moves a factor between 0 and 1 and hands its eased value to OnSample. Play rearms the start
 * frame and the delay, Update spends the delay and turns the remaining time into a share of the
 * duration, and Advance moves the factor, then ends, wraps or bounces it. Values reach a subclass
 * through Sample, which clamps before easing.
 */
#include "platform/ui/Tween.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/UiLayoutSystem.h"

namespace Engine {
namespace {

float Ease(TweenMethod method, float t) {
    const float halfPi = glm::half_pi<float>();
    switch (method) {
        case TweenMethod::Linear:
            return t;
        case TweenMethod::EaseIn:
            // At t = 0.5 this gives about 0.29, against 0.71 for EaseOut.
            return 1.0f - std::sin(halfPi * (1.0f - t));
        case TweenMethod::EaseOut:
            return std::sin(halfPi * t);
        case TweenMethod::EaseInOut:
            // Slow at both ends: t = 0.25 gives 0.25 - 1/6.28, about 0.09.
            return t - std::sin(t * glm::two_pi<float>()) / glm::two_pi<float>();
    }
    return t;
}

}  // namespace

void Tween::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("duration", duration);
    visitor("delay", delay);
    visitor("style", style);
    visitor("method", method);
    visitor("tweenGroup", tweenGroup);
}

void Tween::OnEnable() {
    (void)UiLayoutSystem::Of(*GetWorld());
}

void Tween::Play(bool playForward) {
    forward = playForward;
    started = false;
    delayLeft = delay;
    SetEnabled(true);
}

void Tween::ResetToBeginning() {
    // Depends on the direction, so a caller that wants to change it must call Play first.
    factor = forward ? 0.0f : 1.0f;
    started = false;
    delayLeft = delay;
    Sample(factor, false);
}

void Tween::SetOnFinished(Event<>::Handler handler) {
    onFinished.RemoveAllListeners();
    onFinished.AddListener(std::move(handler));
}

void Tween::Sample(float at, bool finished) {
    const float clamped = at < 0.0f ? 0.0f : (at > 1.0f ? 1.0f : at);
    OnSample(Ease(method, clamped), finished);
}

bool Tween::AtEnd() const {
    return forward ? factor >= 1.0f : factor <= 0.0f;
}

void Tween::Update(float deltaSeconds) {
    if (!started) {
        started = true;
        // Already at the end, a tween finishes here without waiting for its delay; a zero duration
        // still waits for one.
        if (style == TweenStyle::Once && (AtEnd() || (duration <= 0 && delayLeft <= 0))) {
            Finish();
        } else {
            Sample(factor, false);
        }
        return;
    }
    float elapsed = deltaSeconds;
    if (delayLeft > 0) {
        delayLeft -= elapsed;
        if (delayLeft > 0) {
            return;
        }
        // Time beyond the delay counts as movement: 0.1 left and a 0.25 frame leave 0.15.
        elapsed = -delayLeft;
        delayLeft = 0;
    }
    Advance(duration > 0 ? elapsed / duration : 1.0f);
}

void Tween::Advance(float amount) {
    factor += forward ? amount : -amount;
    switch (style) {
        case TweenStyle::Once:
            if (AtEnd()) {
                Finish();
                return;
            }
            break;
        case TweenStyle::Loop:
            // 1.2 wraps to 0.2, and in reverse -0.2 wraps to 0.8.
            factor -= std::floor(factor);
            break;
        case TweenStyle::PingPong:
            if (factor > 1.0f || factor < 0.0f) {
                // Bounce off the end and run back.
                factor = factor > 1.0f ? 2.0f - factor : -factor;
                forward = !forward;
            }
            break;
    }
    Sample(factor, false);
}

void Tween::Finish() {
    factor = forward ? 1.0f : 0.0f;
    Sample(factor, true);
    // Disabled before the handlers run, so a handler that calls Play leaves the tween enabled.
    SetEnabled(false);
    onFinished.Invoke();
}

}  // namespace Engine
