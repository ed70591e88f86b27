#pragma once
// An infinite plane: the points p with dot(normal, p) + distance == 0, normal of unit length.
// Placement surfaces cast pointer rays against it.

#include <glm/vec3.hpp>

#include "platform/math/Ray.h"

namespace Engine {

struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    // The normal is normalised; distance is the signed distance of the world origin from the
    // plane.
    Plane(const glm::vec3& normal_, float distance_);
    // The plane through point facing along normal.
    Plane(const glm::vec3& normal_, const glm::vec3& point);

    // Signed: positive on the side the normal points to.
    [[nodiscard]] float GetDistanceToPoint(const glm::vec3& point) const;
    [[nodiscard]] glm::vec3 ClosestPointOnPlane(const glm::vec3& point) const;
    // True on the side the normal points to; points on the plane are on neither side.
    [[nodiscard]] bool GetSide(const glm::vec3& point) const;

    // Both faces count. True when the ray reaches the plane ahead of its origin, with enter the
    // distance along the ray. A ray parallel to the plane gives false and enter 0; a ray pointing
    // away gives false and enter the negative distance behind the origin; a ray starting on the
    // plane gives false and enter 0.
    [[nodiscard]] bool Raycast(const Ray& ray, float& enter) const;

    bool operator==(const Plane&) const = default;
};

}  // namespace Engine
