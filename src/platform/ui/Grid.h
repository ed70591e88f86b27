#pragma once
// A layout of equal cells: children in rows (or columns) of cellWidth x cellHeight, maxPerLine
// to a line, the first cell's origin at the grid's origin and lines growing downwards (or to
// the right). A pivot other than top-left moves the whole block so the pivot sits there.

#include "platform/reflect/EnumTable.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiMath.h"

namespace Engine {

enum class GridArrangement {
    // Lines are rows, filled left to right.
    Horizontal,
    // Lines are columns, filled top to bottom.
    Vertical
};
KORVAN_ENUM_TABLE(GridArrangement, {"Horizontal", 0}, {"Vertical", 1})

class Grid : public LayoutGroup {
    KORVAN_OBJECT(Grid, LayoutGroup)
public:
    GridArrangement arrangement = GridArrangement::Horizontal;
    float cellWidth = 200;
    float cellHeight = 200;
    // 0: one line.
    int maxPerLine = 0;
    Pivot pivot = Pivot::TopLeft;

    // The layout's fields, then arrangement, cellWidth, cellHeight, maxPerLine, pivot.
    void VisitFields(FieldVisitor& visitor) override;

    void Reposition() override;
};

}  // namespace Engine
