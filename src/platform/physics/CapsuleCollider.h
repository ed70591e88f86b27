#pragma once
// A capsule collider: a cylinder with hemispherical caps around `center`, lying along one of the
// object's local axes. `height` is the full length, caps included.

#include "platform/physics/Collider.h"

namespace Engine {

class CapsuleCollider final : public Collider {
    KORVAN_OBJECT(CapsuleCollider, Collider)
public:
    // isTrigger, center, radius, height, direction.
    void VisitFields(FieldVisitor& visitor) override;

    float radius = 0.5f;
    float height = 2.0f;
    // The local axis the capsule lies along: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;

    // The radius scales by the larger of the two scales across the axis, the height by the
    // scale along it; a height below twice the radius leaves a sphere.
    [[nodiscard]] Capsule GetWorldCapsule() const;
    [[nodiscard]] ColliderGeometry GetWorldGeometry() const override;

protected:
    // Reports an unusable direction once, when the collider joins the physics world.
    void OnEnable() override;
};

}  // namespace Engine
