#pragma once
// A layout of cells sized by their content: each child's cell is the box of the widgets under
// it; a column is as wide as its widest cell and a row as high as its highest, with `padding` on
// every side of a cell. Children fill `columns` to a row (0: one row), rows growing downwards
// (or upwards), each aligned in its cell by `cellAlignment`.

#include <vector>

#include "platform/math/Bounds.h"

#include <glm/vec2.hpp>

#include "platform/reflect/EnumTable.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiMath.h"

namespace Engine {

enum class TableDirection { Down, Up };
KORVAN_ENUM_TABLE(TableDirection, {"Down", 0}, {"Up", 1})

class Table : public LayoutGroup {
    KORVAN_OBJECT(Table, LayoutGroup)
public:
    // 0: all children in one row.
    int columns = 0;
    TableDirection direction = TableDirection::Down;
    // Where the table's origin sits on the placed block.
    Pivot pivot = Pivot::TopLeft;
    Pivot cellAlignment = Pivot::TopLeft;
    glm::vec2 padding{0, 0};

    // The layout's fields, then columns, direction, pivot, cellAlignment, padding.
    void VisitFields(FieldVisitor& visitor) override;

    void Reposition() override;

protected:
    // Every listed child's cell box (its widgets, scaled as the child is) and the boxes of the
    // columns and rows they fall in; column and row boxes always hold the origin.
    struct Cells {
        std::vector<Bounds> cells;
        std::vector<Bounds> columnBoxes;
        std::vector<Bounds> rowBoxes;
    };
    [[nodiscard]] static Cells MeasureCells(const std::vector<SceneObject*>& children, int columns,
                                            bool includeInactive);

    // Places the listed children in cells.
    virtual void RepositionVariableSize(const std::vector<SceneObject*>& children);
    // Moves every direct child (listed or not) so the pivot sits at the table's origin.
    void ApplyPivot();
};

}  // namespace Engine
