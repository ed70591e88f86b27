#pragma once
// The base of the tweens: a component that, while enabled, moves a factor from 0 to 1 (played
// forward) or from 1 to 0 (in reverse) over its duration and applies the eased value to its
// object. A tween that plays once disables itself at the end and raises onFinished, whose
// handlers code may replace (SetOnFinished) or clear (onFinished.RemoveAllListeners()).
//
// Tweens advance in the UI layout phase. The frame a tween starts it only shows its current
// value; the time runs from the next frame on.

#include "platform/reflect/EnumTable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace Engine {

enum class TweenStyle { Once, Loop, PingPong };
KORVAN_ENUM_TABLE(TweenStyle, {"Once", 0}, {"Loop", 1}, {"PingPong", 2})

enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut };
KORVAN_ENUM_TABLE(TweenMethod, {"Linear", 0}, {"EaseIn", 1}, {"EaseOut", 2}, {"EaseInOut", 3})

class Tween : public Component {
    KORVAN_OBJECT(Tween, Component)
public:
    // Seconds.
    float duration = 1;
    // Seconds between starting to play and moving.
    float delay = 0;
    TweenStyle style = TweenStyle::Once;
    TweenMethod method = TweenMethod::Linear;
    // Animation players play the tweens of one group together.
    int tweenGroup = 0;
    Event<> onFinished;

    // enabled, duration, delay, style, method, tweenGroup.
    void VisitFields(FieldVisitor& visitor) override;

    // Plays on from the current factor; both enable the tween.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Plays the other way.
    void Toggle() { Play(!forward); }
    // Puts the factor at the start of the current direction and shows it.
    void ResetToBeginning();
    // Replaces every finished handler with `handler`.
    void SetOnFinished(Event<>::Handler handler);

    [[nodiscard]] float GetFactor() const { return factor; }
    [[nodiscard]] bool IsForward() const { return forward; }
    [[nodiscard]] bool IsPlaying() const { return IsEnabled(); }

    // Shows the value at `at` (0..1, before easing) without playing.
    void Sample(float at, bool finished);
    // Advances the tween; called by the UI layout phase for playing tweens.
    void Update(float deltaSeconds);

protected:
    Tween() = default;
    // Makes sure the world runs the UI layout phase that advances tweens.
    void OnEnable() override;
    // Applies the eased value (0 at the start, 1 at the end).
    virtual void OnSample(float value, bool finished) = 0;

private:
    void Advance(float amount);
    void Finish();
    [[nodiscard]] bool AtEnd() const;

    float factor = 0;
    bool forward = true;
    bool started = false;
    float delayLeft = 0;
};

}  // namespace Engine
