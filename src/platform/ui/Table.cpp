/*
 * Lays children out in two passes: every cell is measured before any child moves, because a
 * column's width may come from a child in a later row. MeasureCells collects the cell, column and
 * row boxes, and RepositionVariableSize walks the children in the same order to place them.
 * ApplyPivot runs last, as it needs the extent of the placed block.
 */
#include "platform/ui/Table.h"

#include <glm/common.hpp>

#include "platform/math/MathUtil.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/SpringPosition.h"

namespace Engine {
namespace {

// The cell box of `child`: its widgets' box in its own space, scaled as the child is.
Bounds CellBounds(SceneObject& child, bool includeInactive) {
    const Bounds box = UiMath::CalculateRelativeWidgetBounds(child, child, includeInactive);
    const glm::vec3 scale = child.transform.localScale;
    // A negative scale swaps the corners, so the minimum and maximum are taken again below.
    const glm::vec3 a = box.Min() * scale;
    const glm::vec3 b = box.Max() * scale;
    return Bounds::FromMinMax(glm::min(a, b), glm::max(a, b));
}

}  // namespace

// Column and row boxes start as a zero box at the origin, so they always hold it.
Table::Cells Table::MeasureCells(const std::vector<SceneObject*>& children, int columns,
                                 bool includeInactive) {
    const int count = static_cast<int>(children.size());
    const int columnCount = columns > 0 ? columns : count;
    // The extra row holds a partly filled last one: 7 children in 3 columns need 7 / 3 + 1 = 3
    // rows. With 6 children the third row stays unused.
    const int rowCount = columns > 0 ? count / columns + 1 : 1;
    Cells shape{{},
                std::vector<Bounds>(static_cast<std::size_t>(columnCount)),
                std::vector<Bounds>(static_cast<std::size_t>(rowCount))};
    int x = 0;
    int y = 0;
    for (SceneObject* child : children) {
        const Bounds cell = CellBounds(*child, includeInactive);
        shape.cells.push_back(cell);
        // As the box starts at the origin, a cell spanning x 10 to 30 makes its column 30 wide,
        // not 20.
        shape.columnBoxes[static_cast<std::size_t>(x)].Encapsulate(cell);
        shape.rowBoxes[static_cast<std::size_t>(y)].Encapsulate(cell);
        // Without a positive column count x never wraps, so each child gets a column of its own in
        // row 0.
        if (++x >= columns && columns > 0) {
            x = 0;
            ++y;
        }
    }
    return shape;
}

void Table::VisitFields(FieldVisitor& visitor) {
    LayoutGroup::VisitFields(visitor);
    visitor("columns", columns);
    visitor("direction", direction);
    visitor("pivot", pivot);
    visitor("cellAlignment", cellAlignment);
    visitor("padding", padding);
}

void Table::Reposition() {
    BeginReposition();
    const std::vector<SceneObject*> children = GetChildList();
    // The begin and finish calls run even when no child is listed.
    if (!children.empty()) {
        RepositionVariableSize(children);
    }
    FinishReposition();
}

void Table::RepositionVariableSize(const std::vector<SceneObject*>& children) {
    // Inactive children are measured only when the layout does not hide them.
    const Cells shape = MeasureCells(children, columns, !hideInactive);
    const glm::vec2 align = UiMath::GetPivotOffset(cellAlignment);
    int x = 0;
    int y = 0;
    float xOffset = 0;
    float yOffset = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Bounds& cell = shape.cells[i];
        const glm::vec3 column = shape.columnBoxes[static_cast<std::size_t>(x)].Size();
        const glm::vec3 row = shape.rowBoxes[static_cast<std::size_t>(y)].Size();
        const glm::vec3 size = cell.Size();
        glm::vec3 position = children[i]->transform.localPosition;
        // Puts the content's left edge at xOffset + padding.x plus its share of the spare width.
        // Content 40 wide in a column of 100 with align.x 0.5 gets Lerp(0, -60, 0.5) = -30, which
        // is subtracted and so moves it 30 to the right.
        position.x = xOffset + cell.extents.x - cell.center.x -
                     MathUtil::Lerp(0.0f, size.x - column.x, align.x) + padding.x;
        if (direction == TableDirection::Down) {
            // Here the top edge is placed, with y falling from row to row. An align.y of 1 keeps
            // the content at the row's top, and 0 lowers it by the row's spare height.
            position.y = -yOffset - cell.extents.y - cell.center.y +
                         MathUtil::Lerp(size.y - row.y, 0.0f, align.y) - padding.y;
        } else {
            position.y = yOffset + cell.extents.y - cell.center.y -
                         MathUtil::Lerp(0.0f, size.y - row.y, align.y) + padding.y;
        }
        children[i]->transform.SetLocalPosition(position);
        // Padding counts twice, once for each side of the cell.
        xOffset += column.x + 2 * padding.x;
        if (++x >= columns && columns > 0) {
            x = 0;
            ++y;
            xOffset = 0;
            yOffset += row.y + 2 * padding.y;
        }
    }
    ApplyPivot();
}

void Table::ApplyPivot() {
    if (pivot == Pivot::TopLeft) {
        return;
    }
    // For a block running right and down from the origin, 200 by 100 with offsets of 0.5, the
    // shift is (100, -50). Subtracting it brings the block's centre to the origin.
    const glm::vec2 offset = UiMath::GetPivotOffset(pivot);
    const Bounds all = UiMath::CalculateRelativeWidgetBounds(GetObject(), GetObject());
    const glm::vec3 size = all.Size();
    const glm::vec3 shift{MathUtil::Lerp(0.0f, size.x, offset.x),
                          MathUtil::Lerp(-size.y, 0.0f, offset.y), 0.0f};
    SceneObject& object = GetObject();
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        SceneObject& child = object.GetChild(i);
        if (auto* spring = child.GetComponent<SpringPosition>()) {
            spring->target -= shift;
        } else {
            child.transform.SetLocalPosition(child.transform.localPosition - shift);
        }
    }
}

}  // namespace Engine
