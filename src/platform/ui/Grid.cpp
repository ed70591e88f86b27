/*
 * Places a layout's children on a grid of equal cells, then shifts the whole block to suit the
 * pivot. Reposition takes the sorted child list from LayoutGroup and works between BeginReposition
 * and FinishReposition, which handle the pending flag, the panel and the event.
 */
#include "platform/ui/Grid.h"

#include <algorithm>

#include "platform/math/MathUtil.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Engine {

void Grid::VisitFields(FieldVisitor& visitor) {
    LayoutGroup::VisitFields(visitor);
    visitor("arrangement", arrangement);
    visitor("cellWidth", cellWidth);
    visitor("cellHeight", cellHeight);
    visitor("maxPerLine", maxPerLine);
    visitor("pivot", pivot);
}

void Grid::Reposition() {
    BeginReposition();
    const std::vector<SceneObject*> children = GetChildList();
    const bool rows = arrangement == GridArrangement::Horizontal;
    int along = 0;
    int line = 0;
    int maxAlong = 0;
    int maxLine = 0;
    for (SceneObject* child : children) {
        const int column = rows ? along : line;
        const int row = rows ? line : along;
        child->transform.SetLocalPosition({cellWidth * static_cast<float>(column),
                                           -cellHeight * static_cast<float>(row),
                                           child->transform.localPosition.z});
        maxAlong = std::max(maxAlong, along);
        maxLine = std::max(maxLine, line);
        // A limit of zero or less never wraps, so all children share one line.
        if (++along >= maxPerLine && maxPerLine > 0) {
            along = 0;
            ++line;
        }
    }
    // The shift spans cell origins, not outer edges: three columns 200 wide reach from 0 to 400,
    // so a horizontal pivot offset of 0.5 moves each child left by 200.
    if (pivot != Pivot::TopLeft) {
        const glm::vec2 offset = UiMath::GetPivotOffset(pivot);
        const float lastColumn = static_cast<float>(rows ? maxAlong : maxLine);
        const float lastRow = static_cast<float>(rows ? maxLine : maxAlong);
        const float shiftX = MathUtil::Lerp(0.0f, lastColumn * cellWidth, offset.x);
        const float shiftY = MathUtil::Lerp(-lastRow * cellHeight, 0.0f, offset.y);
        for (SceneObject* child : children) {
            child->transform.SetLocalPosition(child->transform.localPosition -
                                              glm::vec3(shiftX, shiftY, 0.0f));
        }
    }
    FinishReposition();
}

}  // namespace Engine
