/*
 * Keeps the single current window and tells listeners when it changes. Open, Close and Toggle go
 * through SetCurrent, while the tweener only handles the visible side.
 */
#include "ui/WindowBase.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/ui/AnimationPlayer.h"

namespace Ui {

Engine::Ref<WindowBase> WindowBase::current;
Engine::Event<WindowBase*> WindowBase::onChange;

void WindowBase::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("tweener", tweener);
    visitor("onOpen", onOpen);
}

WindowBase* WindowBase::GetCurrent() {
    return current.Get();
}

int WindowBase::AddOnChange(ChangeHandler handler) {
    return onChange.AddListener(std::move(handler));
}

void WindowBase::RemoveOnChange(int id) {
    onChange.RemoveListener(id);
}

bool WindowBase::IsOpen() const {
    return current.Get() == this;
}

void WindowBase::SetCurrent(WindowBase* window) {
    if (current.Get() == window) {
        return;
    }
    // Assigned before the event, so handlers that call GetCurrent already see the new window.
    current = window;
    onChange.Invoke(window);
}

void WindowBase::Toggle() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void WindowBase::Open() {
    // Switching from A to B through the base Close notifies twice, first with none and then with
    // B. Reopening the current window skips this and raises no change, yet still raises onOpen.
    if (WindowBase* previous = current.Get(); previous && previous != this) {
        previous->Close();
    }
    PlayTweener(true);
    SetCurrent(this);
    onOpen.Invoke();
}

void WindowBase::Close() {
    if (IsOpen()) {
        SetCurrent(nullptr);
    }
    // Also when it was not open: a window that starts visible in the layout hides this way.
    PlayTweener(false);
}

void WindowBase::OnFirstFrame() {
    Close();
}

void WindowBase::PlayTweener(bool forward) {
    if (tweener) {
        tweener->Play(forward);
    }
}

}  // namespace Ui
