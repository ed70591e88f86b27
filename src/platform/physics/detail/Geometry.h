#pragma once
// Exact shape tests behind the physics queries, in double precision so that the touching rule
// holds at room-scale coordinates. Only the physics folder's own sources include this.

#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/ColliderGeometry.h"

namespace Engine::detail {

// Shapes closer together than this count as touching, which is not an overlap; any deeper
// penetration is one.
inline constexpr double kContactTolerance = 1e-6;

struct Aabb {
    glm::dvec3 min{0.0};
    glm::dvec3 max{0.0};

    // Inclusive, so it never rejects a pair the exact tests would accept.
    [[nodiscard]] bool Overlaps(const Aabb& other) const;
};

struct BoxShape {
    glm::dvec3 center{0.0};
    // Columns are the box's unit axes in world space.
    glm::dmat3 axes{1.0};
    glm::dvec3 halfExtents{0.0};
};

struct CapsuleShape {
    glm::dvec3 point0{0.0};
    glm::dvec3 point1{0.0};
    double radius = 0.0;
};

// Encloses a shape; a few operations reject most far-away colliders before their exact shape is
// built.
struct Sphere {
    glm::dvec3 center{0.0};
    double radius = 0.0;
};

// A collider's or query's shape ready for testing, with its world bounds.
struct Shape {
    ColliderShape kind = ColliderShape::Box;
    BoxShape box;
    CapsuleShape capsule;
    Aabb bounds;
};

struct RayShapeHit {
    double distance = 0.0;
    glm::dvec3 normal{0.0};
};

[[nodiscard]] BoxShape ToBoxShape(const OrientedBox& box);
[[nodiscard]] CapsuleShape ToCapsuleShape(const Capsule& capsule);
[[nodiscard]] Shape ToShape(const ColliderGeometry& geometry);
[[nodiscard]] Shape ToShape(const BoxShape& box);
[[nodiscard]] Shape ToShape(const CapsuleShape& capsule);

[[nodiscard]] Sphere BoundingSphereOf(const ColliderGeometry& geometry);
[[nodiscard]] bool SphereTouchesAabb(const Sphere& sphere, const Aabb& bounds);
[[nodiscard]] bool SpheresTouch(const Sphere& a, const Sphere& b);
// Whether the ray (unit `direction`) can meet the sphere within `maxDistance`.
[[nodiscard]] bool RayMayReachSphere(const glm::dvec3& origin, const glm::dvec3& direction,
                                     double maxDistance, const Sphere& sphere);

[[nodiscard]] Aabb BoundsOf(const BoxShape& box);
[[nodiscard]] Aabb BoundsOf(const CapsuleShape& capsule);

[[nodiscard]] double SegmentBoxDistanceSquared(const glm::dvec3& p0, const glm::dvec3& p1,
                                               const BoxShape& box);
[[nodiscard]] double SegmentSegmentDistanceSquared(const glm::dvec3& p0, const glm::dvec3& p1,
                                                   const glm::dvec3& q0, const glm::dvec3& q1);

[[nodiscard]] bool BoxesOverlap(const BoxShape& a, const BoxShape& b);
[[nodiscard]] bool CapsuleOverlapsBox(const CapsuleShape& capsule, const BoxShape& box);
[[nodiscard]] bool CapsulesOverlap(const CapsuleShape& a, const CapsuleShape& b);
// Exact test of two shapes; the bounds are not consulted.
[[nodiscard]] bool ShapesOverlap(const Shape& a, const Shape& b);

// `direction` is a unit vector. A ray starting inside (or on) the shape hits at distance 0.
[[nodiscard]] std::optional<RayShapeHit> RayBox(const glm::dvec3& origin,
                                                const glm::dvec3& direction, const BoxShape& box);
[[nodiscard]] std::optional<RayShapeHit> RayCapsule(const glm::dvec3& origin,
                                                    const glm::dvec3& direction,
                                                    const CapsuleShape& capsule);
[[nodiscard]] std::optional<RayShapeHit> RayShape(const glm::dvec3& origin,
                                                  const glm::dvec3& direction, const Shape& shape);

}  // namespace Engine::detail
