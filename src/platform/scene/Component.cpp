/*
 * Reaches pose, world and pending destruction through the owning scene object, and reports changes
 * of the enabled flag to the world.
 */
#include "platform/scene/Component.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"

namespace Engine {

Component::~Component() {
    Invalidate();
}

void Component::VisitFields(FieldVisitor& visitor) {
    visitor("enabled", enabled);
}

Transform& Component::GetTransform() const {
    return object->transform;
}

World* Component::GetWorld() const {
    return object ? object->GetWorld() : nullptr;
}

bool Component::IsDestroyPending() const {
    return destroyRequested || (object != nullptr && object->IsDestroyPendingInHierarchy());
}

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    // The flag is stored first, so the world sees the new value; in a template only the flag
    // changes.
    if (World* world = GetWorld()) {
        world->RefreshComponent(*this);
    }
}

}  // namespace Engine
