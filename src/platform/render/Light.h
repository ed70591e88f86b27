#pragma once
// A light on its object, shining along the object's +Z. The scene pass lights with the first
// active directional light, or with a default sun when the scene has none.

#include "platform/math/Color.h"
#include "platform/reflect/EnumTable.h"
#include "platform/scene/Component.h"

namespace Engine {

enum class LightType { Directional };
KORVAN_ENUM_TABLE(LightType, {"Directional", 0})

class Light : public Component {
    KORVAN_OBJECT(Light, Component)
public:
    Light() = default;

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;

    // enabled, type, color, intensity.
    void VisitFields(FieldVisitor& visitor) override;

    // The first active and enabled directional light in creation order, or none.
    [[nodiscard]] static const Light* FindKeyLight(const World& world);
};

}  // namespace Engine
