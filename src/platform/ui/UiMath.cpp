/*
 * Carries points and rectangles between the local spaces of scene objects and measures them there.
 * RelativeMatrix supplies the matrix, TransformRect sends the corners through TransformPoint, and
 * the widget bounds combine both for each widget found. The functions keep no state, so results
 * hold only until a transform changes.
 */
#include "platform/ui/UiMath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Widget.h"

namespace Engine::UiMath {
namespace {

// Constrains one axis: [min, min + size] inside [areaMin, areaMin + areaSize].
float ConstrainAxis(float min, float size, float areaMin, float areaSize) {
    float low = areaMin;
    float high = areaMin + areaSize - size;
    // Content larger than the area reverses the limits, and std::clamp needs low <= high. With
    // size 150 in an area from 0 to 100, the limits become -50 and 0, so a min of 10 yields a move
    // of -10.
    if (size > areaSize) {
        std::swap(low, high);
    }
    return std::clamp(min, low, high) - min;
}

}  // namespace

glm::vec2 GetPivotOffset(Pivot pivot) {
    const int index = static_cast<int>(pivot);
    // Relies on the enumerators running row by row from the top left: Right is 5, so column 2 and
    // row 1 give (1, 0.5).
    const int column = index % 3;
    const int row = index / 3;
    return {0.5f * static_cast<float>(column), 1.0f - 0.5f * static_cast<float>(row)};
}

glm::mat4 RelativeMatrix(const SceneObject& from, const SceneObject* to) {
    const glm::mat4 toWorld = from.transform.GetLocalToWorldMatrix();
    return to ? to->transform.GetWorldToLocalMatrix() * toWorld : toWorld;
}

glm::vec2 TransformPoint(const glm::mat4& matrix, glm::vec2 point) {
    const glm::vec4 moved = matrix * glm::vec4(point, 0.0f, 1.0f);
    return {moved.x, moved.y};
}

Rect TransformRect(const glm::mat4& matrix, const Rect& rect) {
    const glm::vec2 corners[] = {
        rect.min(), {rect.xMax(), rect.yMin()}, rect.max(), {rect.xMin(), rect.yMax()}};
    glm::vec2 low = TransformPoint(matrix, corners[0]);
    glm::vec2 high = low;
    // A rotation can make any corner the extreme one, so all are measured; a quarter turn makes a
    // 4 by 2 rectangle 2 by 4.
    for (const glm::vec2& corner : corners) {
        const glm::vec2 moved = TransformPoint(matrix, corner);
        low = glm::min(low, moved);
        high = glm::max(high, moved);
    }
    return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

glm::vec2 ScaleOf(const glm::mat4& matrix) {
    return {glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1]))};
}

Bounds CalculateRelativeWidgetBounds(const SceneObject& relativeTo, const SceneObject& content,
                                     bool includeInactive) {
    Bounds bounds = Bounds::Empty();
    for (const Widget* widget : content.GetComponentsInChildren<Widget>(includeInactive)) {
        if (!includeInactive && !widget->IsEnabled()) {
            continue;
        }
        const Rect rect =
            TransformRect(RelativeMatrix(widget->GetObject(), &relativeTo), widget->GetLocalRect());
        bounds.Encapsulate(glm::vec3(rect.min(), 0.0f));
        bounds.Encapsulate(glm::vec3(rect.max(), 0.0f));
    }
    return bounds.IsEmpty() ? Bounds() : bounds;
}

glm::vec2 ConstrainOffset(const Rect& content, const Rect& area) {
    return {ConstrainAxis(content.x, content.width, area.x, area.width),
            ConstrainAxis(content.y, content.height, area.y, area.height)};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    // The outer max keeps the far edge from falling below the near one: 0 to 10 against 20 to 30
    // gives 20 to 20.
    const float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
    const float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

}  // namespace Engine::UiMath
