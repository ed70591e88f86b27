/*
 * Computes the box's world shape afresh from `size`, `center` and the transform on each call, and
 * passes it on as generic collider geometry.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/Transform.h"

namespace Engine {

void BoxCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor("size", size);
}

OrientedBox BoxCollider::GetWorldBox() const {
    const Transform& transform = GetTransform();
    OrientedBox box;
    box.center = transform.TransformPoint(center);
    // A mirrored object has a negative scale, but extents must not be negative: size 2 at scale -3
    // gives 3.
    box.halfExtents = glm::abs(size * transform.GetLossyScale()) * 0.5f;
    box.rotation = transform.GetRotation();
    return box;
}

ColliderGeometry BoxCollider::GetWorldGeometry() const {
    ColliderGeometry geometry;
    geometry.shape = ColliderShape::Box;
    geometry.box = GetWorldBox();
    return geometry;
}

}  // namespace Engine
