/*
 * Arithmetic for axis-aligned boxes stored as a centre and half-sizes. Growing a box and testing
 * overlap work on the min and max corners derived from these. An empty box has negative infinite
 * extents, and several methods settle that case first so that the infinities stay out of the
 * arithmetic.
 */
#include "platform/math/Bounds.h"

#include <glm/common.hpp>
#include <limits>

namespace Engine {

Bounds Bounds::Empty() {
    Bounds empty;
    // Infinite negative extents make Min() +inf and Max() -inf, so min/max against the first
    // point yields exactly that point.
    empty.extents = glm::vec3(-std::numeric_limits<float>::infinity());
    return empty;
}

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    Bounds result;
    result.center = (min + max) * 0.5f;
    result.extents = (max - min) * 0.5f;
    return result;
}

void Bounds::Encapsulate(const glm::vec3& point) {
    if (IsEmpty()) {
        *this = FromMinMax(point, point);
        return;
    }
    SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    if (other.IsEmpty()) {
        return;
    }
    if (IsEmpty()) {
        *this = other;
        return;
    }
    SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const glm::vec3& point) const {
    const glm::vec3 offset = glm::abs(point - center);
    // Points on a face count as inside. Negative infinite extents fail each comparison, so an
    // empty box needs no test of its own.
    return offset.x <= extents.x && offset.y <= extents.y && offset.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    if (IsEmpty() || other.IsEmpty()) {
        return false;
    }
    const glm::vec3 min = Min();
    const glm::vec3 max = Max();
    const glm::vec3 otherMin = other.Min();
    const glm::vec3 otherMax = other.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y &&
           max.y >= otherMin.y && min.z <= otherMax.z && max.z >= otherMin.z;
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& point) const {
    if (IsEmpty()) {
        // Clamping to corners of +inf and -inf would return an infinity.
        return point;
    }
    return glm::clamp(point, Min(), Max());
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    if (IsEmpty()) {
        // A zero matrix entry times an infinite extent would give NaN.
        return *this;
    }
    // Each transformed axis contributes its absolute length to every world extent.
    Bounds result;
    // The w of 1 applies the translation; the resulting w is dropped, so the matrix has to be
    // affine.
    result.center = glm::vec3(matrix * glm::vec4(center, 1.0f));
    result.extents = glm::vec3(0.0f);
    for (int column = 0; column < 3; ++column) {
        // For a quarter turn about z, extents (2, 1, 1) become (0, 2, 0) + (1, 0, 0) + (0, 0, 1) =
        // (1, 2, 1).
        result.extents += glm::abs(glm::vec3(matrix[column])) * extents[column];
    }
    return result;
}

}  // namespace Engine
