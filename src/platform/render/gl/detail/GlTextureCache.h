#pragma once
// GPU copies of textures, uploaded on first use and again when the pixels' revision changes,
// plus the 1 x 1 stand-ins bound where a material has no texture. Backend-internal.

#include <cstdint>
#include <unordered_map>

#include "platform/reflect/Ref.h"
#include "platform/render/gl/detail/GlApi.h"

namespace Engine {
class Texture;
}

namespace Engine::GlDetail {

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture's GL name, or `fallback` when it has no pixels yet.
    [[nodiscard]] GLuint Get(Texture* texture, GLuint fallback);
    [[nodiscard]] GLuint White() const { return white; }
    // The normal map of a flat surface.
    [[nodiscard]] GLuint FlatNormal() const { return flatNormal; }
    void Collect();

private:
    struct Entry {
        RefBase source;
        int revision = -1;
        GLuint name = 0;
    };

    std::unordered_map<const Texture*, Entry> entries;
    GLuint white = 0;
    GLuint flatNormal = 0;
};

}  // namespace Engine::GlDetail
