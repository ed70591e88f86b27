/*
 * Forwards press, drag, wheel and pan to one scroll view, and does nothing when there is none.
 */
#include "platform/ui/DragScrollView.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Engine {

void DragScrollView::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("scrollView", scrollView);
}

ScrollView* DragScrollView::GetScrollView() const {
    if (scrollView) {
        return scrollView.Get();
    }
    // The parents are searched again only when the remembered view is gone or no longer encloses
    // this object.
    if (!found || !found->GetObject().IsAncestorOf(GetObject())) {
        found = GetObject().GetComponentInParent<ScrollView>(true);
    }
    return found.Get();
}

void DragScrollView::OnUiPress(bool isDown) {
    if (ScrollView* view = GetScrollView()) {
        view->Press(isDown);
    }
}

void DragScrollView::OnUiDrag(glm::vec2 delta) {
    (void)delta;
    // Drag takes no distance, unlike Pan, so the delta is dropped.
    if (ScrollView* view = GetScrollView()) {
        view->Drag();
    }
}

void DragScrollView::OnUiScroll(float amount) {
    if (ScrollView* view = GetScrollView()) {
        view->Scroll(amount);
    }
}

void DragScrollView::OnUiPan(glm::vec2 delta) {
    if (ScrollView* view = GetScrollView()) {
        view->Pan(delta);
    }
}

}  // namespace Engine
