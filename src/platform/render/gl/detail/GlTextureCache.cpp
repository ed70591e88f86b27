/*
 * Uploads textures on demand and hands out their GL names, or the caller's fallback for a null
 * texture or one that has had no pixels to upload. Get checks the source handle for a reused
 * address, then the revision for changed content. An upload changes the binding of the active
 * texture unit, so callers bind the returned name afterwards. Two one-texel textures, white and
 * flatNormal, live as long as the cache, and Collect frees the copies of destroyed textures.
 */
#include "platform/render/gl/detail/GlTextureCache.h"

#include <span>
#include <vector>

#include "platform/render/Texture.h"

namespace Engine::GlDetail {
namespace {

GLuint MakeSolid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint8_t pixel[4] = {r, g, b, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

GLint WrapOf(TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureWrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
        case TextureWrapMode::Repeat:
            break;
    }
    return GL_REPEAT;
}

// Mipmap filters are chosen only when a mip chain is made, as GL treats a texture lacking the
// levels its filter needs as incomplete and samples black. Trilinear without mipmaps thus falls
// back to GL_LINEAR.
GLint MinFilterOf(const Texture& texture) {
    if (texture.filterMode == TextureFilterMode::Point) {
        return texture.mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    }
    if (!texture.mipmaps) {
        return GL_LINEAR;
    }
    return texture.filterMode == TextureFilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                              : GL_LINEAR_MIPMAP_NEAREST;
}

void Upload(Texture& texture, GLuint name) {
    glBindTexture(GL_TEXTURE_2D, name);
    // The default alignment of 4 would misread narrow rows: 3 texels of luminance and alpha take 6
    // bytes, and GL would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Texture rows run bottom to top, which is the order GL expects.
    if (texture.GetChannels() == 1) {
        // White with the alpha: luminance and alpha samples as (1, 1, 1, a) in half the memory
        // of RGBA, with no swizzle (which WebGL lacks).
        const std::span<const std::uint8_t> alpha = texture.GetPixels();
        // Filled with 255, so only the odd bytes need writing: alpha 7 becomes 255, 7.
        std::vector<std::uint8_t> whiteAlpha(alpha.size() * 2, 255);
        for (std::size_t i = 0; i < alpha.size(); ++i) {
            whiteAlpha[2 * i + 1] = alpha[i];
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, texture.GetWidth(), texture.GetHeight(),
                     0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, whiteAlpha.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.GetWidth(), texture.GetHeight(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, texture.GetPixels().data());
    }
    if (texture.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture.wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture.wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilterOf(texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    texture.filterMode == TextureFilterMode::Point ? GL_NEAREST : GL_LINEAR);
    // The pixels may go only after glTexImage2D, which copies them into GL's own storage.
    if (!texture.readable) {
        texture.ReleasePixels();
    }
}

}  // namespace

// The lit shader decodes 128 to about 0.004 and 255 to 1, so flatNormal points almost exactly
// along the mesh's normal.
GlTextureCache::GlTextureCache()
    : white(MakeSolid(255, 255, 255)), flatNormal(MakeSolid(128, 128, 255)) {}

GlTextureCache::~GlTextureCache() {
    for (auto& [texture, entry] : entries) {
        glDeleteTextures(1, &entry.name);
    }
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &flatNormal);
}

GLuint GlTextureCache::Get(Texture* texture, GLuint fallback) {
    if (texture == nullptr) {
        return fallback;
    }
    auto found = entries.find(texture);
    // Another texture now sits at this address, so the old copy goes and the search counts as a
    // miss.
    if (found != entries.end() && found->second.source.GetObject() != texture) {
        glDeleteTextures(1, &found->second.name);
        entries.erase(found);
        found = entries.end();
    }
    if (found == entries.end()) {
        if (!texture->HasPixels()) {
            return fallback;
        }
        Entry entry;
        entry.source.Set(texture);
        glGenTextures(1, &entry.name);
        found = entries.emplace(texture, entry).first;
    }
    Entry& entry = found->second;
    // Without pixels the last upload stays in use even if the revision moved on, since there is
    // nothing to replace it with.
    if (entry.revision != texture->GetRevision() && texture->HasPixels()) {
        Upload(*texture, entry.name);
        entry.revision = texture->GetRevision();
    }
    return entry.name;
}

void GlTextureCache::Collect() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.source.GetObject() != it->first) {
            glDeleteTextures(1, &it->second.name);
            // Erasing returns the next position, so the iterator is advanced only in the other
            // branch.
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine::GlDetail
