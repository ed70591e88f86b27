/*
 * Finds sprites by name, turns their pixel rectangles into texture coordinates and fills the atlas
 * texture from its image file. GetUvRect depends on the texture's size and gives nothing while
 * that is zero.
 */
#include "platform/ui/Atlas.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/codec/Image.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Texture.h"

namespace Engine {

void AtlasSprite::VisitFields(FieldVisitor& visitor) {
    visitor("name", name);
    visitor("rect", rect);
    visitor("border", border);
}

void Atlas::VisitFields(FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor("texture", texture);
    visitor("sprites", sprites);
}

// Searches in list order, so the first of two equal names wins. The pointer leads into the sprites
// vector and is valid only until that changes.
const AtlasSprite* Atlas::FindSprite(std::string_view name) const {
    for (const AtlasSprite& sprite : sprites) {
        if (sprite.name == name) {
            return &sprite;
        }
    }
    return nullptr;
}

std::optional<Rect> Atlas::GetUvRect(const AtlasSprite& sprite) const {
    if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) {
        return std::nullopt;
    }
    const float w = static_cast<float>(texture->GetWidth());
    const float h = static_cast<float>(texture->GetHeight());
    const Rect& r = sprite.rect;
    // Pixel rows count down from the top but v runs up, so v starts at the sprite's bottom edge:
    // in a 256x128 texture, x 64, y 32, width 64, height 32 gives u 0.25, v 0.5, size 0.25 by
    // 0.25.
    return Rect{r.x / w, 1.0f - (r.y + r.height) / h, r.width / w, r.height / h};
}

AtlasLoadResult Atlas::LoadTexture(const std::string& assetsFolder) const {
    const std::string name = "atlas \"" + id + "\"";
    if (!texture) {
        return {name + ": no texture is set"};
    }
    if (texture->sourcePath.empty()) {
        return {name + ": its texture has no sourcePath"};
    }
    const std::filesystem::path path = std::filesystem::path(assetsFolder) / texture->sourcePath;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {path.string() + ": the file cannot be read"};
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const ImageDecodeResult decoded = Image::Decode(bytes.str());
    if (!decoded) {
        return {path.string() + ": " + decoded.error};
    }
    if (!texture->SetPixels(*decoded.image)) {
        return {path.string() + ": the picture cannot be used as a texture"};
    }
    return {};
}

}  // namespace Engine
