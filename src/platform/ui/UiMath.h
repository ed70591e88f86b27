#pragma once
// Geometry shared by widgets and layouts: pivots, points and rectangles carried between the local
// spaces of scene objects, and the bounds of the widgets under an object.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/math/Bounds.h"
#include "platform/math/Rect.h"
#include "platform/reflect/EnumTable.h"

namespace Engine {

class SceneObject;

// A widget's own anchor point, and the alignment of cells and layouts.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
KORVAN_ENUM_TABLE(Pivot, {"TopLeft", 0}, {"Top", 1}, {"TopRight", 2}, {"Left", 3}, {"Center", 4},
                  {"Right", 5}, {"BottomLeft", 6}, {"Bottom", 7}, {"BottomRight", 8})

namespace UiMath {

// x is 0, 0.5 or 1 for left, centre or right; y is 0, 0.5 or 1 for bottom, middle or top.
[[nodiscard]] glm::vec2 GetPivotOffset(Pivot pivot);

// Carries points of `from`'s local space into `to`'s local space (world space when `to` is none).
[[nodiscard]] glm::mat4 RelativeMatrix(const SceneObject& from, const SceneObject* to);
// The axis-aligned rectangle around `rect` after `matrix` (rotations widen it; z is dropped).
[[nodiscard]] Rect TransformRect(const glm::mat4& matrix, const Rect& rect);
[[nodiscard]] glm::vec2 TransformPoint(const glm::mat4& matrix, glm::vec2 point);
// The scale `matrix` applies along x and y.
[[nodiscard]] glm::vec2 ScaleOf(const glm::mat4& matrix);

// The box around every widget under `content` (its own included), in `relativeTo`'s local
// space, with z flattened to 0. Inactive objects and disabled widgets count only when
// `includeInactive` is set. A zero box at the origin when there is no widget.
[[nodiscard]] Bounds CalculateRelativeWidgetBounds(const SceneObject& relativeTo,
                                                   const SceneObject& content,
                                                   bool includeInactive = false);

// The smallest move that brings `content` inside `area`; content larger than the area along an
// axis must cover it instead.
[[nodiscard]] glm::vec2 ConstrainOffset(const Rect& content, const Rect& area);
// The overlap of two rectangles; zero-sized when they do not overlap.
[[nodiscard]] Rect Intersect(const Rect& a, const Rect& b);

}  // namespace UiMath
}  // namespace Engine
