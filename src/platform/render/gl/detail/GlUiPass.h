#pragma once
// Draws the draw lists of UI roots over a camera's picture: textured, tinted quads back to
// front with alpha blending, each clipped to its panel by the scissor. Quads that share a
// texture and clip rectangle go to GL in one call. Backend-internal.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/math/Rect.h"
#include "platform/render/gl/detail/GlProgram.h"
#include "platform/render/gl/detail/GlQuadBuffer.h"
#include "platform/ui/UiDrawList.h"

namespace Engine::GlDetail {

class GlTextureCache;

class GlUiPass {
public:
    [[nodiscard]] std::string Build();

    // `screenToClip` carries the items' screen pixels to clip space; the scissor needs the size
    // of the framebuffer being drawn.
    void Draw(const std::vector<UiDrawItem>& items, const glm::mat4& screenToClip,
              glm::ivec2 framebufferSize, GlTextureCache& textures);

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    struct Batch {
        const Texture* texture = nullptr;
        std::optional<Rect> clip;
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
    };

    void Collect(const std::vector<UiDrawItem>& items);
    void AddQuad(const UiDrawItem& item, const Rect& rect, const Rect& uv, const Texture* texture);
    void AddSliced(const UiDrawItem& item);
    void Scissor(const std::optional<Rect>& clip, const glm::mat4& screenToClip,
                 glm::ivec2 framebufferSize) const;

    GlProgram program;
    GLint screenToClipAt = -1;
    GlQuadBuffer quads;
    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
};

}  // namespace Engine::GlDetail
