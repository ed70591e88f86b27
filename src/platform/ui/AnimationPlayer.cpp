/*
 * Starts a group of tweens together and polls them until none is still running. Play fills the
 * tween list and sets the playing flag; Update watches that list, then clears both, may deactivate
 * the target and raises onFinished.
 */
#include "platform/ui/AnimationPlayer.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UiLayoutSystem.h"

namespace Engine {

void AnimationPlayer::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("target", target);
    visitor("includeChildren", includeChildren);
    visitor("tweenGroup", tweenGroup);
    visitor("resetOnPlay", resetOnPlay);
    visitor("ifDisabledOnPlay", ifDisabledOnPlay);
    visitor("disableWhenFinished", disableWhenFinished);
}

void AnimationPlayer::OnEnable() {
    (void)UiLayoutSystem::Of(*GetWorld());
}

SceneObject& AnimationPlayer::GetTarget() const {
    return target ? *target : GetObject();
}

void AnimationPlayer::Play(bool playForward) {
    SceneObject& object = GetTarget();
    if (!object.IsActiveInHierarchy()) {
        if (ifDisabledOnPlay == AnimationEnableCondition::DoNothing) {
            return;
        }
        object.SetActive(true);
    }
    forward = playForward;
    playing = true;
    // Playing again before the end replaces the list, so the interrupted play raises no onFinished
    // of its own.
    tweens.clear();
    const std::vector<Tween*> found = includeChildren ? object.GetComponentsInChildren<Tween>(true)
                                                      : object.GetComponents<Tween>();
    for (Tween* tween : found) {
        if (tween->tweenGroup != tweenGroup) {
            continue;
        }
        tweens.emplace_back(tween);
        tween->Play(forward);
        if (resetOnPlay) {
            tween->ResetToBeginning();
        }
    }
}

void AnimationPlayer::Update() {
    if (!playing) {
        return;
    }
    for (const Ref<Tween>& tween : tweens) {
        // A tween that is gone or inactive counts as finished, or it would keep the play from
        // ending.
        if (tween && tween->IsPlaying() && tween->GetObject().IsActiveInHierarchy()) {
            return;
        }
    }
    // Cleared before the handlers run, so that one of them can call Play again without its new
    // state being wiped.
    playing = false;
    tweens.clear();
    const bool disable =
        (forward && disableWhenFinished == AnimationDisableCondition::DisableAfterForward) ||
        (!forward && disableWhenFinished == AnimationDisableCondition::DisableAfterReverse);
    if (disable) {
        GetTarget().SetActive(false);
    }
    onFinished.Invoke();
}

}  // namespace Engine
