/*
 * Keeps a collider's membership in the physics world in step with its enabled state and lifetime,
 * and finds the body it belongs to.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"

namespace Engine {

// The derived part is already destroyed here, so unregistering must not ask for the collider's
// geometry.
Collider::~Collider() {
    if (registeredWith) {
        registeredWith->Unregister(*this);
    }
}

void Collider::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("isTrigger", isTrigger);
    visitor("center", center);
}

int Collider::GetLayer() const {
    return GetObject().GetLayer();
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    // The collider's object is active whenever it matters, so its ancestors are too.
    return GetObject().GetComponentInParent<Rigidbody>(true);
}

// Colliders under the same Rigidbody return the same object, which lets them be treated as one
// body.
SceneObject& Collider::GetBodyObject() const {
    Rigidbody* body = GetAttachedRigidbody();
    return body ? body->GetObject() : GetObject();
}

void Collider::OnEnable() {
    // Without a world there is nothing to join, and the collider stays unregistered.
    if (World* world = GetWorld()) {
        PhysicsWorld::Of(*world).Register(*this);
    }
}

void Collider::OnDisable() {
    if (registeredWith) {
        registeredWith->Unregister(*this);
    }
}

}  // namespace Engine
