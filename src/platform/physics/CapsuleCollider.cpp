/*
 * Derives a world-space capsule from radius, height, direction and the object's transform. The
 * size is worked out per axis from the scale, then a segment is laid along the rotated axis
 * through the transformed centre.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/Transform.h"

namespace Engine {
namespace {

bool IsValidDirection(int direction) {
    return direction >= 0 && direction <= 2;
}

}  // namespace

void CapsuleCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor("radius", radius);
    visitor("height", height);
    visitor("direction", direction);
}

Capsule CapsuleCollider::GetWorldCapsule() const {
    const Transform& transform = GetTransform();
    // An invalid direction would index outside the vectors below, so it falls back to Y;
    // OnEnable() reports it.
    const int axis = IsValidDirection(direction) ? direction : 1;
    const glm::vec3 scale = glm::abs(transform.GetLossyScale());
    // The remainder picks the other two axes: for Y (1) they are Z (2) and X (0).
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float worldRadius = std::abs(radius) * across;
    const float worldHeight = std::abs(height) * scale[axis];
    // The caps take one radius at each end. Radius 0.5 and height 2 at scale 1 leave 0.5; with X
    // scaled to 2 the radius is 1 and nothing is left, so both end points meet in a sphere.
    const float halfSegment = std::max(worldHeight * 0.5f - worldRadius, 0.0f);

    glm::vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    const glm::vec3 worldAxis = transform.GetRotation() * localAxis;
    const glm::vec3 worldCenter = transform.TransformPoint(center);
    return Capsule{worldCenter - worldAxis * halfSegment, worldCenter + worldAxis * halfSegment,
                   worldRadius};
}

ColliderGeometry CapsuleCollider::GetWorldGeometry() const {
    ColliderGeometry geometry;
    geometry.shape = ColliderShape::Capsule;
    geometry.capsule = GetWorldCapsule();
    return geometry;
}

void CapsuleCollider::OnEnable() {
    Collider::OnEnable();
    if (!IsValidDirection(direction)) {
        Log::Error("CapsuleCollider::OnEnable(): direction " + std::to_string(direction) +
                       " is not 0 (X), 1 (Y) or 2 (Z); the capsule lies along Y until it is "
                       "fixed",
                   this);
    }
}

}  // namespace Engine
