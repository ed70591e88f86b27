/*
 * Implements plane distance, side and ray tests, all resting on a normal made unit length at
 * construction, or zero if it had no length.
 */
#include "platform/math/Plane.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace Engine {
namespace {

glm::vec3 UnitOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

}  // namespace

Plane::Plane(const glm::vec3& normal_, float distance_)
    : normal(UnitOrZero(normal_)), distance(distance_) {}

Plane::Plane(const glm::vec3& normal_, const glm::vec3& point)
    : normal(UnitOrZero(normal_)), distance(-glm::dot(normal, point)) {}

float Plane::GetDistanceToPoint(const glm::vec3& point) const {
    return glm::dot(normal, point) + distance;
}

glm::vec3 Plane::ClosestPointOnPlane(const glm::vec3& point) const {
    return point - normal * GetDistanceToPoint(point);
}

bool Plane::GetSide(const glm::vec3& point) const {
    return GetDistanceToPoint(point) > 0.0f;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float approach = glm::dot(ray.direction, normal);
    // Also catches a zero direction or normal, before the division.
    if (std::fabs(approach) <= std::numeric_limits<float>::epsilon()) {
        enter = 0.0f;
        return false;
    }
    // From height 5 straight down onto y = 0, this is -5 / -1 = 5.
    enter = -GetDistanceToPoint(ray.origin) / approach;
    return enter > 0.0f;
}

}  // namespace Engine
