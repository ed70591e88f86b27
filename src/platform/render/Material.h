#pragma once
// A shader with the property values it draws with. A finish's material is shared by every
// product that shows the finish; a renderer's GetMaterials() makes copies only it uses.

#include <memory>
#include <string>

#include "platform/reflect/Asset.h"
#include "platform/render/MaterialProperties.h"

namespace Engine {

class Material final : public Asset, public MaterialProperties {
    KORVAN_OBJECT(Material, Asset)
public:
    Material() = default;

    // For logs and per-instance copies; the id names authored materials.
    std::string name;
    std::string shader = "Standard";

    // name, shader, color, textures, floats, colors.
    void VisitFields(FieldVisitor& visitor) override;

    [[nodiscard]] const MaterialProperties& GetProperties() const { return *this; }
    // Every property value (colour, textures with tiling, floats, colours), nothing else: the
    // shader, name and id stay.
    void CopyPropertiesFromMaterial(const Material& other);
    // A copy with the same shader and properties, named "<name> (Instance)", without an id.
    [[nodiscard]] std::unique_ptr<Material> CreateInstance() const;
};

}  // namespace Engine
