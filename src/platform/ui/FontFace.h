#pragma once
// One TrueType face, read with stb_truetype: vertical metrics, advances and kerning scaled to a
// font size, and glyph bitmaps for the atlases it keeps (one per raster height). A font size is
// the face's ascent minus its descent in pixels, so one line of text is one font size high.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GlyphAtlas;

// Pixels at one font size; the descent is negative (below the baseline).
struct FontVerticalMetrics {
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
};

// A glyph's coverage, one byte a pixel, top row first, placed relative to the pen on the
// baseline: `left` to the right of the pen, `top` above the baseline.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

class FontFace {
public:
    // The face in a font file's bytes; none, with `error` set, when they are not a TrueType
    // font. `name` names the face in messages.
    [[nodiscard]] static std::unique_ptr<FontFace> Create(std::string name,
                                                          std::vector<unsigned char> bytes,
                                                          std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    [[nodiscard]] const std::string& GetName() const { return name; }

    [[nodiscard]] FontVerticalMetrics GetVerticalMetrics(float fontSize) const;
    // The pen's movement after the character; missing characters advance like the face's
    // missing-glyph box.
    [[nodiscard]] float GetAdvance(char32_t codepoint, float fontSize) const;
    // The correction between two neighbouring characters (negative pulls them together).
    [[nodiscard]] float GetKerning(char32_t left, char32_t right, float fontSize) const;
    [[nodiscard]] bool HasGlyph(char32_t codepoint) const;
    [[nodiscard]] GlyphBitmap Rasterize(char32_t codepoint, int pixelHeight) const;

    // The atlas of this face's glyphs rasterised at `pixelHeight`, made on first use.
    [[nodiscard]] GlyphAtlas& GetAtlas(int pixelHeight);

private:
    struct Data;
    FontFace(std::string faceName, std::unique_ptr<Data> faceData);
    [[nodiscard]] float ScaleFor(float fontSize) const;

    std::string name;
    std::unique_ptr<Data> data;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases;
};

}  // namespace Engine
