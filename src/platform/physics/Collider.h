#pragma once
// The base of the shapes physics queries find: a trigger flag and a local centre, on the layer
// of its scene object. Active and enabled colliders are registered with their world's
// PhysicsWorld; colliders under one Rigidbody form that body's compound shape.

#include <glm/vec3.hpp>

#include "platform/physics/ColliderGeometry.h"
#include "platform/scene/Component.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
class BroadPhase;
}

class Collider : public Component {
    KORVAN_OBJECT(Collider, Component)
public:
    ~Collider() override;

    // isTrigger, center.
    void VisitFields(FieldVisitor& visitor) override;

    // Ray casts find triggers; overlap queries do not; overlap notifications include them.
    bool isTrigger = false;
    // In the object's local space.
    glm::vec3 center{0.0f};

    // Derived from the transform on every call, so it is never stale. The physics world reads
    // the shape fields when the collider joins it and whenever its object moves; a shape changed
    // in place later is seen after a move, or a disable and enable.
    [[nodiscard]] virtual ColliderGeometry GetWorldGeometry() const = 0;

    [[nodiscard]] int GetLayer() const;
    // The Rigidbody on this object or its nearest ancestor that has one, or none.
    [[nodiscard]] Rigidbody* GetAttachedRigidbody() const;
    // The object of the attached Rigidbody, else this collider's own object.
    [[nodiscard]] SceneObject& GetBodyObject() const;

protected:
    Collider() = default;

    // Derived colliders that override these call them first.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class detail::BroadPhase;

    // The overlap hook is the component's own; only the physics world delivers it.
    static void SendOverlap(Component& receiver, Collider& other) { receiver.OnOverlap(other); }

    PhysicsWorld* registeredWith = nullptr;
    int broadPhaseSlot = -1;
};

}  // namespace Engine
