#pragma once
// The values a shader reads: the main colour and named textures (with tiling and offset),
// floats and colours. A material carries one set; resolving a renderer's sub-mesh against its
// property blocks yields another.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/math/Color.h"
#include "platform/reflect/Ref.h"
#include "platform/render/Texture.h"

namespace Engine {

class FieldVisitor;
class MaterialPropertyBlock;

// Property names the shaders and the finish logic agree on.
namespace ShaderProperty {
inline constexpr const char* kColor = "_Color";
inline constexpr const char* kMainTexture = "_MainTex";
inline constexpr const char* kOcclusionMap = "_OcclusionMap";
inline constexpr const char* kBumpMap = "_BumpMap";
}  // namespace ShaderProperty

// One texture slot; an empty texture still declares the slot.
struct MaterialTexture {
    std::string name;
    Ref<Texture> texture;
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    void VisitFields(FieldVisitor& visitor);
};

// A named number a shader reads (gloss, cut-off).
struct MaterialFloat {
    std::string name;
    float value = 0;

    void VisitFields(FieldVisitor& visitor);
};

// A named colour besides the main one.
struct MaterialColor {
    std::string name;
    Color value;

    void VisitFields(FieldVisitor& visitor);
};

class MaterialProperties {
public:
    // The "_Color" property.
    Color color;

    // "_Color" always; otherwise a texture slot, float or colour of that name.
    [[nodiscard]] bool HasProperty(std::string_view name) const;

    void SetColor(std::string_view name, const Color& value);
    // Transparent black when there is no such colour.
    [[nodiscard]] Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // 0 when there is no such float.
    [[nodiscard]] float GetFloat(std::string_view name) const;

    // The setters add the slot when it is missing.
    void SetTexture(std::string_view name, Texture* texture);
    void SetTextureScale(std::string_view name, const glm::vec2& scale);
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);
    // None when there is no such slot, it is empty or its texture is gone.
    [[nodiscard]] Texture* GetTexture(std::string_view name) const;
    // (1, 1) and (0, 0) when there is no such slot.
    [[nodiscard]] glm::vec2 GetTextureScale(std::string_view name) const;
    [[nodiscard]] glm::vec2 GetTextureOffset(std::string_view name) const;
    [[nodiscard]] Texture* GetMainTexture() const {
        return GetTexture(ShaderProperty::kMainTexture);
    }
    [[nodiscard]] const MaterialTexture* FindTexture(std::string_view name) const;

    [[nodiscard]] const std::vector<MaterialTexture>& GetTextures() const { return textures; }
    [[nodiscard]] const std::vector<MaterialFloat>& GetFloats() const { return floats; }
    [[nodiscard]] const std::vector<MaterialColor>& GetColors() const { return colors; }

    // Every value the block overrides wins; slots it names that are missing here are added.
    void Apply(const MaterialPropertyBlock& block);

    // color, textures, floats, colors.
    void VisitFields(FieldVisitor& visitor);
    // A property named twice or without a name, or a colour that shadows the main colour.
    [[nodiscard]] std::optional<std::string> Validate() const;

private:
    MaterialTexture& TextureSlot(std::string_view name);

    std::vector<MaterialTexture> textures;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;
};

}  // namespace Engine
