/*
 * Lays out a table's children as a grid in which each column and row has its own measured size.
 * Reposition wraps the work between BeginReposition and FinishReposition and skips the layout when
 * there are no children. The layout walks the children in list order with running offsets, and the
 * pivot is applied once all of them are placed.
 */
#include "ui/UITablePlus.h"

#include <glm/common.hpp>

#include "platform/math/MathUtil.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiMath.h"

namespace Ui {

using Engine::Bounds;
using Engine::MathUtil::Lerp;

void UITablePlus::VisitFields(Engine::FieldVisitor& visitor) {
    Table::VisitFields(visitor);
    visitor("removeFirstSpace", removeFirstSpace);
}

void UITablePlus::Reposition() {
    BeginReposition();
    const std::vector<Engine::SceneObject*> children = GetChildList();
    if (!children.empty()) {
        BetterRepositionVariableSize(children);
    }
    FinishReposition();
}

void UITablePlus::BetterRepositionVariableSize(const std::vector<Engine::SceneObject*>& children) {
    const Cells shape = MeasureCells(children, columns, !hideInactive);
    const glm::vec2 align = Engine::UiMath::GetPivotOffset(cellAlignment);
    const float firstSpaceX = removeFirstSpace ? padding.x : 0.0f;
    const float firstSpaceY = removeFirstSpace ? padding.y : 0.0f;
    std::size_t x = 0;
    std::size_t y = 0;
    float xOffset = 0;
    float yOffset = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Bounds& cell = shape.cells[i];
        const glm::vec3 cellSize = cell.Size();
        const glm::vec3 columnSize = shape.columnBoxes[x].Size();
        const glm::vec3 rowSize = shape.rowBoxes[y].Size();
        glm::vec3 position = children[i]->transform.localPosition;
        // Puts the cell's left edge at xOffset whatever its pivot, then shifts it by its share of
        // the slack. A cell 60 wide in a column of 100 moves right by 0, 20 or 40 for align.x 0,
        // 0.5 or 1.
        position.x = xOffset + cell.extents.x - cell.center.x -
                     Lerp(0.0f, cellSize.x - columnSize.x, align.x) + padding.x - firstSpaceX;
        if (direction == Engine::TableDirection::Down) {
            position.y = -yOffset - cell.extents.y - cell.center.y +
                         Lerp(cellSize.y - rowSize.y, 0.0f, align.y) - padding.y + firstSpaceY;
        } else {
            position.y = yOffset + cell.extents.y - cell.center.y -
                         Lerp(0.0f, cellSize.y - rowSize.y, align.y) + padding.y - firstSpaceY;
        }
        children[i]->transform.SetLocalPosition(position);
        xOffset += columnSize.x + 2 * padding.x;
        // With columns at 0 this never holds, so all children stay in one row.
        if (++x == static_cast<std::size_t>(columns) && columns > 0) {
            x = 0;
            ++y;
            xOffset = 0;
            yOffset += rowSize.y + 2 * padding.y;
        }
    }
    ApplyPivot();
}

}  // namespace Ui
