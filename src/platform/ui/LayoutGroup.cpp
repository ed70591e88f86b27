/*
 * Provides the steps shared by layouts: listing and sorting children, finding the panel, and
 * finishing after the children are placed. A layout calls BeginReposition, places what
 * GetChildList returns, then calls FinishReposition. The panel found by Init is kept and used in
 * the finishing step.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiLayoutSystem.h"

namespace Engine {

void LayoutGroup::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("sorting", sorting);
    visitor("hideInactive", hideInactive);
    visitor("keepWithinPanel", keepWithinPanel);
}

// Marks the layout as pending, so enabling it again asks for a fresh pass.
void LayoutGroup::OnEnable() {
    repositionNow = true;
    (void)UiLayoutSystem::Of(*GetWorld());
}

// Returns the children in layout order; with no sorting, that is their order under the object. The
// sorts are stable, so children with equal names or positions keep that order between passes.
std::vector<SceneObject*> LayoutGroup::GetChildList() const {
    const SceneObject& object = GetObject();
    std::vector<SceneObject*> children;
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        SceneObject& child = object.GetChild(i);
        if (!hideInactive || child.IsActiveSelf()) {
            children.push_back(&child);
        }
    }
    const auto byName = [](const SceneObject* a, const SceneObject* b) {
        return a->name < b->name;
    };
    const auto byX = [](const SceneObject* a, const SceneObject* b) {
        return a->transform.localPosition.x < b->transform.localPosition.x;
    };
    // Larger y comes first, because y grows upwards and the list runs from top to bottom.
    const auto byY = [](const SceneObject* a, const SceneObject* b) {
        return a->transform.localPosition.y > b->transform.localPosition.y;
    };
    switch (sorting) {
        case LayoutSorting::None:
            break;
        case LayoutSorting::Alphabetic:
            std::stable_sort(children.begin(), children.end(), byName);
            break;
        case LayoutSorting::Horizontal:
            std::stable_sort(children.begin(), children.end(), byX);
            break;
        case LayoutSorting::Vertical:
            std::stable_sort(children.begin(), children.end(), byY);
            break;
        case LayoutSorting::Custom:
            SortCustom(children);
            break;
    }
    return children;
}

Panel* LayoutGroup::GetPanel() const {
    return panel.Get();
}

// A panel on the object itself wins over one further up. The lookup is not repeated by
// BeginReposition, so a later move under another panel keeps the first result.
void LayoutGroup::Init() {
    initialized = true;
    const SceneObject* parent = GetObject().GetParent();
    panel = GetObject().GetComponent<Panel>();
    if (!panel && parent) {
        panel = parent->GetComponentInParent<Panel>(true);
    }
}

// While the layout is inactive the panel lookup is put off, but the children can still be placed.
// Clearing the flag here means a direct call also settles a pending request.
void LayoutGroup::BeginReposition() {
    if (!initialized && IsActiveAndEnabled()) {
        Init();
    }
    repositionNow = false;
}

// The order matters: the content is constrained first, the scrollbars are then updated for its new
// place, and listeners run last, once both are done. Without a panel only the event fires.
void LayoutGroup::FinishReposition() {
    if (keepWithinPanel && panel) {
        panel->ConstrainTargetToBounds(GetObject(), true);
        if (ScrollView* scrollView = panel->GetScrollView()) {
            scrollView->UpdateScrollbars();
        }
    }
    onReposition.Invoke();
}

}  // namespace Engine
