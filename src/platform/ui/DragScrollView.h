#pragma once
// Passes drags on a list entry to the scroll view that encloses it, so an entry can be dragged
// to scroll its list. Code disables it while a gesture belongs to something else (a product
// being spawned from the entry).

#include <glm/vec2.hpp>

#include "platform/reflect/Ref.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiPointerHandler.h"

namespace Engine {

class DragScrollView : public Component, public UiPointerHandler {
    KORVAN_OBJECT(DragScrollView, Component)
public:
    void VisitFields(FieldVisitor& visitor) override;

    // The scroll view the drags go to; none means the nearest one among the parents.
    Ref<ScrollView> scrollView;

    // The authored scroll view, else the nearest one above (looked up again when the entry has
    // moved to another list).
    [[nodiscard]] ScrollView* GetScrollView() const;

    // Press, drag, wheel and pan go to the scroll view while this component is enabled.
    void OnUiPress(bool isDown) override;
    void OnUiDrag(glm::vec2 delta) override;
    void OnUiScroll(float amount) override;
    void OnUiPan(glm::vec2 delta) override;

private:
    mutable Ref<ScrollView> found;
};

}  // namespace Engine
