/*
 * Lists a material's fields for a visitor and copies materials: the property values alone, or a
 * new material with the same shader.
 */
#include "platform/render/Material.h"

#include "platform/reflect/FieldVisitor.h"

namespace Engine {

void Material::VisitFields(FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor("name", name);
    visitor("shader", shader);
    MaterialProperties::VisitFields(visitor);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    static_cast<MaterialProperties&>(*this) = other.GetProperties();
}

std::unique_ptr<Material> Material::CreateInstance() const {
    auto instance = std::make_unique<Material>();
    // A material without a name lends its id, so the id "oak" gives "oak (Instance)".
    instance->name = (name.empty() ? id : name) + " (Instance)";
    instance->shader = shader;
    instance->CopyPropertiesFromMaterial(*this);
    return instance;
}

}  // namespace Engine
