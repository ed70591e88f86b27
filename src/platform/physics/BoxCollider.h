#pragma once
// A box collider: `size` in the object's local space around `center`, turned and scaled with
// the object.

#include "platform/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
    KORVAN_OBJECT(BoxCollider, Collider)
public:
    // isTrigger, center, size.
    void VisitFields(FieldVisitor& visitor) override;

    glm::vec3 size{1.0f};

    // Centre at the transformed `center`, half extents |size * lossy scale| / 2, the object's
    // world rotation.
    [[nodiscard]] OrientedBox GetWorldBox() const;
    [[nodiscard]] ColliderGeometry GetWorldGeometry() const override;
};

}  // namespace Engine
