#pragma once
// What a renderer draws of a UI root, in screen pixels and back-to-front order, computed from
// the widgets alone: each drawing widget's rectangle, colour with the inherited alpha, clip
// rectangle, texture and texture coordinates, and for labels the glyph quads.

#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace Engine {

class Texture;
class UiRoot;
class Widget;

// A textured rectangle; texture coordinates run 0..1 with v up.
struct UiQuad {
    Rect rect;
    Rect uv;
    const Texture* texture = nullptr;
};

enum class UiDrawKind { Sprite, Picture, Label };

struct UiDrawItem {
    const Widget* widget = nullptr;
    UiDrawKind kind = UiDrawKind::Sprite;
    Rect screenRect;
    Color color;
    // Screen pixels per virtual pixel of the root.
    float pixelScale = 1;
    // Nothing outside it shows; none when no panel clips.
    std::optional<Rect> clipRect;
    // Sprites and pictures.
    const Texture* texture = nullptr;
    Rect uvRect{0, 0, 1, 1};
    // A sliced sprite keeps these margins (left, bottom, right, top, in screen pixels) unstretched.
    bool sliced = false;
    glm::vec4 border{0.0f};
    // Labels: one quad per glyph with ink, then the strike-through lines.
    std::vector<UiQuad> glyphs;
};

// The visible drawing widgets under `root`, back to front.
[[nodiscard]] std::vector<UiDrawItem> BuildUiDrawList(const UiRoot& root);

}  // namespace Engine
