#include "ui/UITablePlus.h"

#include <glm/common.hpp>

#include "platform/math/MathUtil.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiMath.h"

namespace {

using Engine::Bounds;
using Engine::MathUtil::Lerp;

struct TableCells {
    std::vector<Bounds> cells;
    std::vector<Bounds> columns;
    std::vector<Bounds> rows;
};

// The box of the widgets under `child` in its own space, scaled as the child is.
Bounds CellBox(const Engine::SceneObject& child, bool includeInactive) {
    const Bounds box = Engine::UiMath::CalculateRelativeWidgetBounds(child, child, includeInactive);
    const glm::vec3 scale = child.transform.localScale;
    const glm::vec3 a = box.Min() * scale;
    const glm::vec3 b = box.Max() * scale;
    // A negative scale swaps the corners.
    return Bounds::FromMinMax(glm::min(a, b), glm::max(a, b));
}

// Column and row boxes start as a zero box at the origin, so each one holds the origin.
TableCells MeasureCells(const std::vector<Engine::SceneObject*>& children, int columnCount,
                        bool includeInactive) {
    const int count = static_cast<int>(children.size());
    const int columns = columnCount > 0 ? columnCount : count;
    const int rows = columnCount > 0 ? count / columnCount + 1 : 1;
    TableCells shape{{},
                     std::vector<Bounds>(static_cast<std::size_t>(columns)),
                     std::vector<Bounds>(static_cast<std::size_t>(rows))};
    std::size_t x = 0;
    std::size_t y = 0;
    for (const Engine::SceneObject* child : children) {
        const Bounds cell = CellBox(*child, includeInactive);
        shape.cells.push_back(cell);
        shape.columns[x].Encapsulate(cell);
        shape.rows[y].Encapsulate(cell);
        if (++x == static_cast<std::size_t>(columnCount) && columnCount > 0) {
            x = 0;
            ++y;
        }
    }
    return shape;
}

}  // namespace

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
    const TableCells shape = MeasureCells(children, columns, !hideInactive);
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
        const glm::vec3 columnSize = shape.columns[x].Size();
        const glm::vec3 rowSize = shape.rows[y].Size();
        glm::vec3& position = children[i]->transform.localPosition;
        position.x = xOffset + cell.extents.x - cell.center.x -
                     Lerp(0.0f, cellSize.x - columnSize.x, align.x) + padding.x - firstSpaceX;
        if (direction == Engine::TableDirection::Down) {
            position.y = -yOffset - cell.extents.y - cell.center.y +
                         Lerp(cellSize.y - rowSize.y, 0.0f, align.y) - padding.y + firstSpaceY;
        } else {
            position.y = yOffset + cell.extents.y - cell.center.y -
                         Lerp(0.0f, cellSize.y - rowSize.y, align.y) + padding.y - firstSpaceY;
        }
        xOffset += columnSize.x + 2 * padding.x;
        if (++x == static_cast<std::size_t>(columns) && columns > 0) {
            x = 0;
            ++y;
            xOffset = 0;
            yOffset += rowSize.y + 2 * padding.y;
        }
    }
    ApplyPivot();
}
