/*
 * Plays the navigation bar in or out as windows open and close and AR is toggled. Both listeners
 * feed OnChanged, each supplying the half of the state that its own event lacks. Separately, Show
 * and Hide switch the widget's alpha and set the flag that makes OnChanged ignore events.
 */
#include "ui/VorlinNav.h"

#include <algorithm>

#include "ar/ARButton.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Widget.h"
#include "ui/WindowBase.h"

namespace Ui {

Engine::Ref<VorlinNav> VorlinNav::instance;

void VorlinNav::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("tweener", tweener);
    visitor("whitelist", whitelist);
    visitor("widget", widget);
    visitor("hidden", hidden);
}

VorlinNav* VorlinNav::GetInstance() {
    return instance.Get();
}

void VorlinNav::OnCreate() {
    instance = this;
    const Engine::Ref<VorlinNav> self(this);
    windowListener = WindowBase::AddOnChange([self](WindowBase* window) {
        if (self) {
            self->OnWindowChanged(window);
        }
    });
    arListener = Ar::ARButton::onToggleAr.AddListener([self](bool arOn) {
        if (self) {
            self->OnARChanged(arOn);
        }
    });
    // Comes after the listeners are added, so the bar tracks changes while its object is inactive.
    GetObject().SetActive(false);
}

void VorlinNav::OnDestroy() {
    WindowBase::RemoveOnChange(windowListener);
    Ar::ARButton::onToggleAr.RemoveListener(arListener);
}

void VorlinNav::Show() {
    hidden = false;
    if (widget) {
        widget->SetAlpha(1);
    }
}

void VorlinNav::Hide() {
    hidden = true;
    if (widget) {
        widget->SetAlpha(0);
    }
}

void VorlinNav::OnChanged(bool arOn, WindowBase* window) {
    if (hidden || !tweener) {
        return;
    }
    const bool listed = std::any_of(
        whitelist.begin(), whitelist.end(),
        [window](const Engine::Ref<WindowBase>& entry) { return entry.Get() == window; });
    // With AR off, no window or a listed one plays forward; an unlisted window, or AR on, plays in
    // reverse.
    tweener->Play(!arOn && (window == nullptr || listed));
}

void VorlinNav::OnWindowChanged(WindowBase* window) {
    OnChanged(arState, window);
}

void VorlinNav::OnARChanged(bool arOn) {
    // Stored even while the bar is hidden, so later window changes use the right AR state.
    arState = arOn;
    OnChanged(arOn, WindowBase::GetCurrent());
}

}  // namespace Ui
