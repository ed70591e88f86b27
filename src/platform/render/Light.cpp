/*
 * Exposes a light's fields to visitors and picks the world's key light, the first directional one
 * that FindAll() returns.
 */
#include "platform/render/Light.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"

namespace Engine {

void Light::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("type", type);
    visitor("color", color);
    visitor("intensity", intensity);
}

const Light* Light::FindKeyLight(const World& world) {
    for (const Light* light : world.FindAll<Light>()) {
        if (light->type == LightType::Directional) {
            return light;
        }
    }
    // Callers must handle null for a world without a directional light.
    return nullptr;
}

}  // namespace Engine
