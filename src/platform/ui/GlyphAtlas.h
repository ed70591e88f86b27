#pragma once
// The glyphs of one face at one raster height, packed in rows into a texture that grows as
// characters are asked for. A white block in its corner draws lines (strike-through) from the
// same texture. The texture's pixels are refreshed when it is fetched after new glyphs.

#include <map>
#include <memory>
#include <vector>

#include "platform/math/Rect.h"

namespace Engine {

class FontFace;
class Texture;

class GlyphAtlas {
public:
    // Where a glyph lies in the atlas and how it sits on the pen, in raster pixels.
    struct Entry {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        // Right of the pen and above the baseline.
        int left = 0;
        int top = 0;
    };

    static constexpr int kMaxSize = 2048;

    GlyphAtlas(FontFace& face, int pixelHeight);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    [[nodiscard]] int GetPixelHeight() const { return pixelHeight; }
    [[nodiscard]] int GetWidth() const { return width; }
    [[nodiscard]] int GetHeight() const { return height; }

    // The glyph, rasterised on first use; none (with an error logged once) when the atlas is
    // full. Glyphs without ink (a space) have a zero size.
    [[nodiscard]] const Entry* Get(char32_t codepoint);
    // Texture coordinates (0..1, v up) of an entry, or of the white block.
    [[nodiscard]] Rect GetUv(const Entry& entry) const;
    [[nodiscard]] Rect GetWhiteUv() const;
    [[nodiscard]] Texture& GetTexture();

private:
    bool Reserve(int entryWidth, int entryHeight, int& x, int& y);

    FontFace& face;
    int pixelHeight;
    int width;
    int height;
    // One byte a pixel, top row first.
    std::vector<unsigned char> coverage;
    int rowX;
    int rowY = 0;
    int rowHeight;
    std::map<char32_t, Entry> entries;
    std::unique_ptr<Texture> texture;
    bool changed = true;
    bool fullReported = false;
};

}  // namespace Engine
