#pragma once
// A widget that groups the widgets under it: its alpha fades them all, its depth orders them
// against other panels, and with clipping on it hides whatever lies outside its rectangle (the
// visible area of a scroll view).

#include "platform/reflect/EnumTable.h"
#include "platform/ui/Widget.h"

namespace Engine {

class ScrollView;

enum class PanelClipping { None, Clip };
KORVAN_ENUM_TABLE(PanelClipping, {"None", 0}, {"Clip", 1})

class Panel : public Widget {
    KORVAN_OBJECT(Panel, Widget)
public:
    PanelClipping clipping = PanelClipping::None;

    // The widget's fields, then clipping.
    void VisitFields(FieldVisitor& visitor) override;

    [[nodiscard]] bool IsClipping() const { return clipping != PanelClipping::None; }
    // The scroll view on the panel's own object, if any.
    [[nodiscard]] ScrollView* GetScrollView() const;

    // The move (in this panel's space) that brings `bounds` (also in this panel's space) inside
    // the panel's rectangle, or over it when they are larger.
    [[nodiscard]] glm::vec2 CalculateConstrainOffset(const Rect& bounds) const;
    // Moves `target` so that the widgets under it lie within the panel; at once, or by a spring
    // when `immediate` is off. False when it already fits.
    bool ConstrainTargetToBounds(SceneObject& target, bool immediate);
};

}  // namespace Engine
