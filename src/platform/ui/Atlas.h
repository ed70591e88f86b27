#pragma once
// A sprite atlas: one picture (a PNG under the assets folder, through a texture asset) and the
// named rectangles of the sprites in it, in pixels from the picture's top-left corner as image
// tools show them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/math/Rect.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Ref.h"

namespace Engine {

class Texture;

struct AtlasSprite {
    std::string name;
    // Pixels; x and y are the top-left corner.
    Rect rect;
    // Sliced sprites keep these margins unstretched: left, bottom, right, top pixels.
    glm::vec4 border{0.0f};

    void VisitFields(FieldVisitor& visitor);
};

struct AtlasLoadResult {
    // Empty on success; else names the file and the reason.
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

class Atlas final : public Asset {
    KORVAN_OBJECT(Atlas, Asset)
public:
    Ref<Texture> texture;
    std::vector<AtlasSprite> sprites;

    // texture, sprites.
    void VisitFields(FieldVisitor& visitor) override;

    [[nodiscard]] const AtlasSprite* FindSprite(std::string_view name) const;
    // The sprite's texture coordinates (0..1, v up); none until the texture knows its size.
    [[nodiscard]] std::optional<Rect> GetUvRect(const AtlasSprite& sprite) const;

    // Reads the texture's PNG (its sourcePath, under `assetsFolder`) into its pixels.
    [[nodiscard]] AtlasLoadResult LoadTexture(const std::string& assetsFolder) const;
};

}  // namespace Engine
