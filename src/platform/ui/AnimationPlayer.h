#pragma once
// Plays the tweens of a target object (and optionally of its children) together, forward or in
// reverse: a window's show and hide. It can activate the target before playing and deactivate
// it when the tweens have finished, and raises onFinished once they all have.

#include <vector>

#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace Engine {

class Tween;

enum class AnimationEnableCondition { DoNothing, EnableThenPlay };
KORVAN_ENUM_TABLE(AnimationEnableCondition, {"DoNothing", 0}, {"EnableThenPlay", 1})

enum class AnimationDisableCondition { DoNotDisable, DisableAfterForward, DisableAfterReverse };
KORVAN_ENUM_TABLE(AnimationDisableCondition, {"DoNotDisable", 0}, {"DisableAfterForward", 1},
                  {"DisableAfterReverse", 2})

class AnimationPlayer : public Component {
    KORVAN_OBJECT(AnimationPlayer, Component)
public:
    // None: this object.
    Ref<SceneObject> target;
    bool includeChildren = true;
    // Only tweens of this group play.
    int tweenGroup = 0;
    // Each tween starts from the beginning of the direction played, not from where it stands.
    bool resetOnPlay = false;
    // What to do when the target is inactive at the time of playing.
    AnimationEnableCondition ifDisabledOnPlay = AnimationEnableCondition::EnableThenPlay;
    AnimationDisableCondition disableWhenFinished = AnimationDisableCondition::DoNotDisable;
    Event<> onFinished;

    // enabled, target, includeChildren, tweenGroup, resetOnPlay, ifDisabledOnPlay,
    // disableWhenFinished.
    void VisitFields(FieldVisitor& visitor) override;

    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    [[nodiscard]] bool IsPlaying() const { return playing; }
    [[nodiscard]] bool IsForward() const { return forward; }

    // Ends the play once its tweens have finished; called by the UI layout phase.
    void Update();

protected:
    void OnEnable() override;

private:
    [[nodiscard]] SceneObject& GetTarget() const;

    std::vector<Ref<Tween>> tweens;
    bool playing = false;
    bool forward = true;
};

}  // namespace Engine
