#include "platform/ui/DragScrollView.h"

#include "platform/reflect/FieldVisitor.h"

namespace Engine {

void DragScrollView::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("scrollView", scrollView);
}

}  // namespace Engine
