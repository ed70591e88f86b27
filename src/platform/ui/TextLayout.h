#pragma once
// Lays text out in lines: markup into bold and struck runs, advances and kerning from the font
// faces, word wrapping at a width and a line limit. Measuring and drawing both use this one
// layout, so a measured size is exactly the extent of the glyphs drawn.
//
// Coordinates are pixels of the font size, x from the line's start, lines downwards from the
// top of the block.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

class FontFace;

struct TextStyle {
    FontFace* regular = nullptr;
    // None: bold runs print in the regular face.
    FontFace* bold = nullptr;
    float fontSize = 16;
    // Added after every character but the last of a line.
    float spacingX = 0;
    // Added between lines.
    float spacingY = 0;
    // 0: no wrapping.
    float maxWidth = 0;
    // Negative: any number of lines.
    int maxLines = -1;
    // [b] and [s] tags are read as markup rather than printed.
    bool markup = true;
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    bool bold = false;
    int line = 0;
    // The pen position on the line, kerning included.
    float x = 0;
    float advance = 0;
};

// A strike-through line over neighbouring struck characters of one line.
struct StrikeLine {
    int line = 0;
    float x0 = 0;
    float x1 = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    std::vector<StrikeLine> strikes;
    float lineHeight = 0;
    float ascent = 0;
    float spacingY = 0;
    // The widest line by the height of all lines.
    glm::vec2 size{0, 0};
    // Lines were left out to keep within maxLines.
    bool truncated = false;

    [[nodiscard]] int GetLineCount() const { return static_cast<int>(lineWidths.size()); }
    // The top of a line below the top of the block.
    [[nodiscard]] float GetLineTop(int line) const {
        return static_cast<float>(line) * (lineHeight + spacingY);
    }
};

// The height of one line of the style's regular face; 0 without a face.
[[nodiscard]] float GetLineHeight(const TextStyle& style);
[[nodiscard]] TextLayout LayoutText(std::string_view text, const TextStyle& style);

// The code points of UTF-8 text; malformed bytes read as U+FFFD.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view text);

}  // namespace Engine
