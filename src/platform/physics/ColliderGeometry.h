#pragma once
// World-space shapes of colliders and query volumes: what a collider occupies once its centre,
// size, scale and rotation are applied.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// A box in any orientation: its local axes are `rotation` applied to +X, +Y and +Z.
struct OrientedBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Every point within `radius` of the segment point0-point1: the end points are the centres of
// the two cap spheres, so the capsule reaches `radius` beyond each of them.
struct Capsule {
    glm::vec3 point0{0.0f};
    glm::vec3 point1{0.0f};
    float radius = 0.0f;
};

enum class ColliderShape { Box, Capsule };

// The shape a collider occupies in the world; only the member named by `shape` is meaningful.
struct ColliderGeometry {
    ColliderShape shape = ColliderShape::Box;
    OrientedBox box;
    Capsule capsule;
};

}  // namespace Engine
