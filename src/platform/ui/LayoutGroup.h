#pragma once
// The base of the layouts that place the children of their object (grid, table): which
// children take part and in what order, a pending-reposition flag the layout phase honours,
// keeping the result within the enclosing panel, and onReposition after each placement.

#include <vector>

#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace Engine {

class Panel;

enum class LayoutSorting {
    // Hierarchy order.
    None,
    // By object name.
    Alphabetic,
    // By local x, left first.
    Horizontal,
    // By local y, top first.
    Vertical,
    // By the layout's own SortCustom.
    Custom
};
KORVAN_ENUM_TABLE(LayoutSorting, {"None", 0}, {"Alphabetic", 1}, {"Horizontal", 2}, {"Vertical", 3},
                  {"Custom", 4})

class LayoutGroup : public Component {
    KORVAN_OBJECT(LayoutGroup, Component)
public:
    LayoutSorting sorting = LayoutSorting::None;
    // Inactive children take no cell, and inactive widgets are not measured.
    bool hideInactive = true;
    // After placing, the layout is moved within the enclosing panel.
    bool keepWithinPanel = false;
    Event<> onReposition;
    // Set to place the children in the next UI layout phase.
    bool repositionNow = false;

    // enabled, sorting, hideInactive, keepWithinPanel.
    void VisitFields(FieldVisitor& visitor) override;

    // Places the children now.
    virtual void Reposition() = 0;
    // The children that take part, in the layout's order.
    [[nodiscard]] std::vector<SceneObject*> GetChildList() const;
    // The nearest panel above the layout, found when the layout initialises.
    [[nodiscard]] Panel* GetPanel() const;
    [[nodiscard]] bool IsInitialized() const { return initialized; }

protected:
    LayoutGroup() = default;
    // Asks for a reposition in the next layout phase (and makes sure the world runs one).
    void OnEnable() override;
    // Finds the panel; a layout initialises on its first reposition while active.
    virtual void Init();
    virtual void SortCustom(std::vector<SceneObject*>& children) const { (void)children; }
    // Initialises when still owed and clears the pending flag; the start of every reposition.
    void BeginReposition();
    // Keeps within the panel (updating its scroll bars) and raises onReposition.
    void FinishReposition();

private:
    bool initialized = false;
    Ref<Panel> panel;
};

}  // namespace Engine
