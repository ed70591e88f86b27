#pragma once
// Passes drags on a list entry to the scroll view that encloses it, so an entry can be dragged
// to scroll its list. Code disables it while a gesture belongs to something else (a product
// being spawned from the entry).

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Engine {

class DragScrollView : public Component {
    KORVAN_OBJECT(DragScrollView, Component)
public:
    void VisitFields(FieldVisitor& visitor) override;

    // The scroll view the drags go to; none means the nearest one among the parents.
    Ref<Component> scrollView;
};

}  // namespace Engine
