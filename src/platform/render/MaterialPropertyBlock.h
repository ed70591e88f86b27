#pragma once
// Per-renderer (or per-sub-mesh) overrides of material properties by name: colours, floats,
// textures and their tiling. The shared materials stay untouched, so one finish material can
// serve every product while each renderer shows its own occlusion or normal map.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/math/Color.h"
#include "platform/reflect/Ref.h"
#include "platform/render/Texture.h"

namespace Engine {

class MaterialPropertyBlock {
public:
    // Each part is overridden on its own: a block may change only the tiling of a texture.
    struct TextureOverride {
        std::string name;
        std::optional<Ref<Texture>> texture;
        std::optional<glm::vec2> scale;
        std::optional<glm::vec2> offset;
    };
    struct ColorOverride {
        std::string name;
        Color value;
    };
    struct FloatOverride {
        std::string name;
        float value = 0;
    };

    void SetColor(std::string_view name, const Color& value);
    void SetFloat(std::string_view name, float value);
    // A null texture is an override too: the sub-mesh shows no texture there.
    void SetTexture(std::string_view name, Texture* texture);
    void SetTextureScale(std::string_view name, const glm::vec2& scale);
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);

    [[nodiscard]] std::optional<Color> GetColor(std::string_view name) const;
    [[nodiscard]] std::optional<float> GetFloat(std::string_view name) const;
    // True when the block overrides the texture itself (not only its tiling).
    [[nodiscard]] bool HasTexture(std::string_view name) const;
    // None when not overridden, overridden with none, or the texture is gone.
    [[nodiscard]] Texture* GetTexture(std::string_view name) const;
    [[nodiscard]] std::optional<glm::vec2> GetTextureScale(std::string_view name) const;
    [[nodiscard]] std::optional<glm::vec2> GetTextureOffset(std::string_view name) const;

    [[nodiscard]] bool IsEmpty() const {
        return colors.empty() && floats.empty() && textures.empty();
    }
    void Clear();

    [[nodiscard]] const std::vector<ColorOverride>& GetColors() const { return colors; }
    [[nodiscard]] const std::vector<FloatOverride>& GetFloats() const { return floats; }
    [[nodiscard]] const std::vector<TextureOverride>& GetTextures() const { return textures; }

private:
    [[nodiscard]] const TextureOverride* FindTexture(std::string_view name) const;
    TextureOverride& TextureEntry(std::string_view name);

    std::vector<ColorOverride> colors;
    std::vector<FloatOverride> floats;
    std::vector<TextureOverride> textures;
};

}  // namespace Engine
