#pragma once
// Where a ray meets a surface's plane, in the surface's own coordinates.

#include <glm/vec2.hpp>

namespace StandardConfigurator {

struct SurfaceHit {
    bool inBounds = false;
    glm::vec2 pointUnclamped{0, 0};
    // Only the coordinate that left the rectangle, clamped to it; the other component is 0.
    glm::vec2 pointClamped{0, 0};
    float enter = 0;
};

}  // namespace StandardConfigurator
