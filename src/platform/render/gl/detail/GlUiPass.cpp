/*
 * Turns a list of UI draw items into textured quads and draws them in few GL calls. Build compiles
 * the shader and records the vertex layout, and has to succeed before the first Draw. Each Draw
 * has Collect rebuild the vertices and batches in memory, uploads all quads at once, then walks
 * the batches and sets scissor and texture for each. Vertices are appended in AddQuad alone, which
 * keeps the quad ranges of the batches in step with them. List order is kept throughout, so later
 * items cover earlier ones.
 */
#include "platform/render/gl/detail/GlUiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Texture.h"
#include "platform/render/gl/detail/GlTextureCache.h"

namespace Engine::GlDetail {
namespace {

const char* const kVertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uScreenToClip;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uScreenToClip * vec4(aPosition, 0.0, 1.0);
}
)";

// UI colours blend as authored, in sRGB, the way the artwork was drawn.
const char* const kFragmentSource = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Clamps first because the cast would wrap: 1.2 would become 306 and end up as 50. Rounding sends
// 0.5 (127.5) to 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Two absent clips are equal; comparing has_value first means b holds a rectangle whenever a does.
bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

}  // namespace

std::string GlUiPass::Build() {
    if (std::string error = program.Build(kVertexSource, kFragmentSource); !error.empty()) {
        return error;
    }
    screenToClipAt = program.Uniform("uScreenToClip");
    // Unit 0 is the one Draw makes active before it binds textures.
    glUniform1i(program.Uniform("uTexture"), 0);
    quads.Bind();
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised, so the bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return {};
}

void GlUiPass::Draw(const std::vector<UiDrawItem>& items, const glm::mat4& screenToClip,
                    glm::ivec2 framebufferSize, GlTextureCache& textures) {
    Collect(items);
    // Returns before any GL state is touched, so an empty list leaves the context as it was.
    if (batches.empty()) {
        return;
    }
    program.Use();
    glUniformMatrix4fv(screenToClipAt, 1, GL_FALSE, glm::value_ptr(screenToClip));
    // List order alone decides what covers what, so depth is neither tested nor written.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by the source alpha; the picture's own alpha builds up as coverage, so a
    // screenshot with an alpha channel stays opaque where the scene is.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // One upload serves all batches, which then address their share by quad index. Three quads
    // make 12 vertices.
    quads.Upload(vertices.data(), vertices.size() * sizeof(Vertex), vertices.size() / 4);
    for (const Batch& batch : batches) {
        Scissor(batch.clip, screenToClip, framebufferSize);
        // The fragment shader multiplies texel by tint, so the white fallback shows the item's
        // plain colour.
        glBindTexture(GL_TEXTURE_2D,
                      textures.Get(const_cast<Texture*>(batch.texture), textures.White()));
        quads.Draw(batch.firstQuad, batch.quadCount);
    }
    glBindVertexArray(0);
    // Scissor and depth mask also limit glClear, so leaving them set would spoil a later clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlUiPass::Collect(const std::vector<UiDrawItem>& items) {
    vertices.clear();
    batches.clear();
    for (const UiDrawItem& item : items) {
        // An empty clip hides the whole item, whereas an absent one means no clipping.
        if (item.clipRect && (item.clipRect->width <= 0 || item.clipRect->height <= 0)) {
            continue;
        }
        // Each glyph brings its own rectangle, UVs and texture; colour and clip come from the
        // label.
        if (item.kind == UiDrawKind::Label) {
            for (const UiQuad& glyph : item.glyphs) {
                AddQuad(item, glyph.rect, glyph.uv, glyph.texture);
            }
        } else if (item.sliced) {
            AddSliced(item);
        } else {
            AddQuad(item, item.screenRect, item.uvRect, item.texture);
        }
    }
}

void GlUiPass::AddQuad(const UiDrawItem& item, const Rect& rect, const Rect& uv,
                       const Texture* texture) {
    if (rect.width <= 0 || rect.height <= 0 || item.color.a <= 0) {
        return;
    }
    // Only the last batch may grow, since joining an earlier one would change the drawing order.
    // With equal clips, textures A, A, B, A give three batches: quads 0-1, 2 and 3.
    if (batches.empty() || batches.back().texture != texture ||
        !SameClip(batches.back().clip, item.clipRect)) {
        batches.push_back({texture, item.clipRect, vertices.size() / 4, 0});
    }
    ++batches.back().quadCount;
    const std::uint8_t r = ToByte(item.color.r);
    const std::uint8_t g = ToByte(item.color.g);
    const std::uint8_t b = ToByte(item.color.b);
    const std::uint8_t a = ToByte(item.color.a);
    // Exactly four vertices per quad, in order around the rectangle; firstQuad and the upload
    // count rely on the division by four.
    vertices.push_back({rect.xMin(), rect.yMin(), uv.xMin(), uv.yMin(), r, g, b, a});
    vertices.push_back({rect.xMax(), rect.yMin(), uv.xMax(), uv.yMin(), r, g, b, a});
    vertices.push_back({rect.xMax(), rect.yMax(), uv.xMax(), uv.yMax(), r, g, b, a});
    vertices.push_back({rect.xMin(), rect.yMax(), uv.xMin(), uv.yMax(), r, g, b, a});
}

// Nine cells: the corners keep their pixel size, the edges stretch one way, the middle both.
// A widget narrower than its two borders squeezes them in proportion.
void GlUiPass::AddSliced(const UiDrawItem& item) {
    const Texture* texture = item.texture;
    const Rect& rect = item.screenRect;
    const Rect& uv = item.uvRect;
    // Without a texture size and a positive scale, borders cannot be turned into UVs, so the item
    // is drawn as one stretched quad.
    if (texture == nullptr || texture->GetWidth() <= 0 || texture->GetHeight() <= 0 ||
        item.pixelScale <= 0) {
        AddQuad(item, rect, uv, texture);
        return;
    }
    const float left = item.border.x;
    const float bottom = item.border.y;
    const float right = item.border.z;
    const float top = item.border.w;
    // Borders of 30 and 10 on a widget 20 wide give 20 / 40 = 0.5, so they shrink to 15 and 5 and
    // the middle column has no width left.
    const float squeezeX = left + right > rect.width ? rect.width / (left + right) : 1.0f;
    const float squeezeY = bottom + top > rect.height ? rect.height / (bottom + top) : 1.0f;
    // Borders are screen pixels; a texel of the sprite is pixelScale of them.
    const float texelU = 1.0f / (static_cast<float>(texture->GetWidth()) * item.pixelScale);
    const float texelV = 1.0f / (static_cast<float>(texture->GetHeight()) * item.pixelScale);
    const float xs[4] = {rect.xMin(), rect.xMin() + left * squeezeX, rect.xMax() - right * squeezeX,
                         rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bottom * squeezeY, rect.yMax() - top * squeezeY,
                         rect.yMax()};
    // UVs use the unsqueezed border, so a squeezed corner still shows its whole artwork. With a
    // texture 64 wide and pixelScale 2, a border of 16 pixels covers 16 / 128 = 0.125 of U, which
    // is 8 texels.
    const float us[4] = {uv.xMin(), uv.xMin() + left * texelU, uv.xMax() - right * texelU,
                         uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + bottom * texelV, uv.yMax() - top * texelV,
                         uv.yMax()};
    // Cells without width or height are dropped by AddQuad, so a sprite with zero borders yields
    // just its middle cell.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            AddQuad(item, Rect::MinMaxRect(xs[column], ys[row], xs[column + 1], ys[row + 1]),
                    Rect::MinMaxRect(us[column], vs[row], us[column + 1], vs[row + 1]), texture);
        }
    }
}

void GlUiPass::Scissor(const std::optional<Rect>& clip, const glm::mat4& screenToClip,
                       glm::ivec2 framebufferSize) const {
    // The previous batch may have left the scissor on, so it has to be switched off here.
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Starts inverted so that the corners pull the bounds into place; taking all four keeps the
    // box right when the matrix flips or turns an axis.
    glm::vec2 low(framebufferSize);
    glm::vec2 high(0.0f);
    for (const glm::vec2 corner : {clip->min(), clip->max(), glm::vec2(clip->xMin(), clip->yMax()),
                                   glm::vec2(clip->xMax(), clip->yMin())}) {
        const glm::vec4 ndc = screenToClip * glm::vec4(corner, 0.0f, 1.0f);
        // Maps -1..1 to 0..size: an x of 0.5 on a framebuffer 800 wide gives (0.25 + 0.5) * 800 =
        // 600.
        const glm::vec2 pixel =
            (glm::vec2(ndc.x, ndc.y) / ndc.w * 0.5f + 0.5f) * glm::vec2(framebufferSize);
        low = glm::min(low, pixel);
        high = glm::max(high, pixel);
    }
    low = glm::clamp(glm::round(low), glm::vec2(0.0f), glm::vec2(framebufferSize));
    // Using low as the lower limit keeps the size from going negative, which glScissor rejects. A
    // clip at 900..1000 on a width of 800 becomes 800..800 and hides everything.
    high = glm::clamp(glm::round(high), low, glm::vec2(framebufferSize));
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(low.x), static_cast<GLint>(low.y),
              static_cast<GLsizei>(high.x - low.x), static_cast<GLsizei>(high.y - low.y));
}

}  // namespace Engine::GlDetail
