/*
 * Wraps one TrueType font held in memory: it measures glyphs, rasterizes them and hands out a
 * glyph atlas per pixel height. Create is where the bytes are checked; the measuring methods rely
 * on the font data it set up. Font units become pixels through ScaleFor everywhere.
 */
#include "platform/ui/FontFace.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/ui/GlyphAtlas.h"

namespace Engine {

// The font info points into bytes, so the two live and die together and bytes must not change
// after stbtt_InitFont.
struct FontFace::Data {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
};

FontFace::FontFace(std::string faceName, std::unique_ptr<Data> faceData)
    : name(std::move(faceName)), data(std::move(faceData)) {}

// Defaulted here because destroying the data needs the full definition of Data.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Create(std::string name, std::vector<unsigned char> bytes,
                                           std::string& error) {
    auto data = std::make_unique<Data>();
    data->bytes = std::move(bytes);
    // Empty input skips the library call, which would read the header from a null pointer.
    const int offset =
        data->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&data->info, data->bytes.data(), offset)) {
        error = name + ": not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&data->info, &data->ascent, &data->descent, &data->lineGap);
    // ScaleFor divides by this height, so a font without one is refused here.
    if (data->ascent - data->descent <= 0) {
        error = name + ": the font has no height (its ascent is not above its descent)";
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(std::move(name), std::move(data)));
}

// Maps the span from ascent to descent onto fontSize. With ascent 1900, descent -500 and size 24
// the scale is 24 / 2400 = 0.01, so an advance of 1200 units becomes 12 pixels.
float FontFace::ScaleFor(float fontSize) const {
    return fontSize / static_cast<float>(data->ascent - data->descent);
}

FontVerticalMetrics FontFace::GetVerticalMetrics(float fontSize) const {
    const float scale = ScaleFor(fontSize);
    return {static_cast<float>(data->ascent) * scale, static_cast<float>(data->descent) * scale,
            static_cast<float>(data->lineGap) * scale};
}

float FontFace::GetAdvance(char32_t codepoint, float fontSize) const {
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&data->info, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * ScaleFor(fontSize);
}

float FontFace::GetKerning(char32_t left, char32_t right, float fontSize) const {
    const int kerning =
        stbtt_GetCodepointKernAdvance(&data->info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(kerning) * ScaleFor(fontSize);
}

bool FontFace::HasGlyph(char32_t codepoint) const {
    // Index 0 is the font's missing-glyph entry.
    return stbtt_FindGlyphIndex(&data->info, static_cast<int>(codepoint)) != 0;
}

GlyphBitmap FontFace::Rasterize(char32_t codepoint, int pixelHeight) const {
    const float scale = ScaleFor(static_cast<float>(pixelHeight));
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetCodepointBitmapBox(&data->info, static_cast<int>(codepoint), scale, scale, &x0, &y0,
                                &x1, &y1);
    GlyphBitmap bitmap;
    bitmap.left = x0;
    // The box has y running down from the baseline, while top counts up from it: y0 = -14 and y1 =
    // 3 give top 14 and height 17.
    bitmap.top = -y0;
    // Glyphs without ink, such as a space, return a bitmap of no size.
    if (x1 <= x0 || y1 <= y0) {
        return bitmap;
    }
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) *
                           static_cast<std::size_t>(bitmap.height));
    // The stride equals the width, so rows are packed without padding.
    stbtt_MakeCodepointBitmap(&data->info, bitmap.coverage.data(), bitmap.width, bitmap.height,
                              bitmap.width, scale, scale, static_cast<int>(codepoint));
    return bitmap;
}

GlyphAtlas& FontFace::GetAtlas(int pixelHeight) {
    // The first request for a height adds an empty slot, filled below. Atlases are held by
    // pointer, so returned references survive the adding of other heights.
    std::unique_ptr<GlyphAtlas>& atlas = atlases[pixelHeight];
    if (!atlas) {
        atlas = std::make_unique<GlyphAtlas>(*this, pixelHeight);
    }
    return *atlas;
}

}  // namespace Engine
