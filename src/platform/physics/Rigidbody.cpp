/*
 * Reports its object as moved when it is enabled or destroyed, so the next broad-phase sync
 * refreshes the colliders below and looks up their body again.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"

namespace Engine {

void Rigidbody::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("isKinematic", isKinematic);
}

void Rigidbody::OnEnable() {
    if (World* world = GetWorld()) {
        world->NoteMoved(GetObject());
    }
}

void Rigidbody::OnDestroy() {
    if (World* world = GetWorld()) {
        world->NoteMoved(GetObject());
    }
}

}  // namespace Engine
