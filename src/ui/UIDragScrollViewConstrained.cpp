/*
 * Juggles two references: `scrollView`, which layouts and code may set, and `cached`, which
 * receives the input. `autoFind` tells whether the ancestors decide the target; a press that finds
 * the two different takes the set one and stops searching.
 */
#include "ui/UIDragScrollViewConstrained.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScrollView.h"

namespace Ui {

void UIDragScrollViewConstrained::VisitFields(Engine::FieldVisitor& visitor) {
    DragScrollView::VisitFields(visitor);
    visitor("legacyScrollView", legacyScrollView);
}

void UIDragScrollViewConstrained::OnEnable() {
    if (!scrollView && legacyScrollView) {
        scrollView = legacyScrollView.Get();
        legacyScrollView.Reset();
    }
    // Before the first frame `started` holds this back, and OnFirstFrame does the lookup.
    if (started && (autoFind || !cached)) {
        FindScrollView();
    }
}

void UIDragScrollViewConstrained::OnFirstFrame() {
    started = true;
    FindScrollView();
}

void UIDragScrollViewConstrained::FindScrollView() {
    Engine::ScrollView* found = GetObject().GetComponentInParent<Engine::ScrollView>(true);
    // A set scroll view other than the nearest ancestor one stays while `autoFind` is off. If it
    // is that ancestor, `autoFind` turns on, so later moves are followed.
    if (!scrollView || (autoFind && found != scrollView.Get())) {
        scrollView = found;
        autoFind = true;
    } else if (scrollView.Get() == found) {
        autoFind = true;
    }
    cached = scrollView.Get();
}

void UIDragScrollViewConstrained::OnUiPress(bool isDown) {
    if (autoFind && cached.Get() != scrollView.Get()) {
        // Code set another scroll view: keep it instead of looking one up.
        cached = scrollView.Get();
        autoFind = false;
    }
    if (cached && IsActiveAndEnabled()) {
        cached->Press(isDown);
    }
    // Comes after the release is passed on, so the lookup can't send it to another list.
    if (!isDown && autoFind) {
        scrollView = GetObject().GetComponentInParent<Engine::ScrollView>(true);
        cached = scrollView.Get();
    }
}

void UIDragScrollViewConstrained::OnUiDrag(glm::vec2 delta) {
    (void)delta;
    if (cached && GetObject().IsActiveInHierarchy()) {
        cached->Drag();
    }
}

void UIDragScrollViewConstrained::OnUiScroll(float amount) {
    (void)amount;
}

void UIDragScrollViewConstrained::OnUiPan(glm::vec2 delta) {
    if (cached && GetObject().IsActiveInHierarchy()) {
        cached->Pan(delta);
    }
}

}  // namespace Ui
