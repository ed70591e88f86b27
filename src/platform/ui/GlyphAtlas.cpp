/*
 * Packs rasterised glyphs into a byte buffer and hands that buffer to a texture when the texture
 * is next fetched. Get rasterises a missing character, has Reserve find room for it and copies its
 * rows in. The buffer is top row first while texture coordinates run upwards, so GetTexture and
 * GetUv both flip vertically and must stay in step. Growth changes the height that GetUv divides
 * by, so coordinates are read after the glyphs needed have been added.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstdint>

#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/FontFace.h"

namespace Engine {
namespace {

constexpr int kStartSize = 256;
// Empty pixels between glyphs, so that filtering never bleeds a neighbour in.
constexpr int kPadding = 1;
constexpr int kWhiteSize = 4;

}  // namespace

// The first row begins beside the white block, at x = 4 + 1 = 5, and starts with the block's
// height so that the next row cannot overlap it.
GlyphAtlas::GlyphAtlas(FontFace& fontFace, int rasterHeight)
    : face(fontFace),
      pixelHeight(rasterHeight),
      width(kStartSize),
      height(kStartSize),
      coverage(static_cast<std::size_t>(kStartSize) * kStartSize, 0),
      rowX(kWhiteSize + kPadding),
      rowHeight(kWhiteSize),
      texture(std::make_unique<Texture>()) {
    for (int y = 0; y < kWhiteSize; ++y) {
        std::fill_n(coverage.begin() + static_cast<std::ptrdiff_t>(y) * width, kWhiteSize, 255);
    }
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->mipmaps = false;
    // Atlases outlive renderers (a window's and a headless one share them): a renderer uploading
    // it must not drop the pixels the next renderer needs.
    texture->readable = true;
}

// Defined here because the header only forward-declares Texture, and destroying the owning pointer
// needs the full type.
GlyphAtlas::~GlyphAtlas() = default;

// Finds room at the end of the current row, opening a new row or doubling the height as needed.
// The width is fixed, so at 256 a glyph wider than 255 is refused before the cursor moves.
bool GlyphAtlas::Reserve(int entryWidth, int entryHeight, int& x, int& y) {
    if (entryWidth + kPadding > width) {
        return false;
    }
    // With rowX at 200, a glyph 60 wide needs 261 of 256 pixels and starts a new row below the
    // tallest glyph of this one.
    if (rowX + entryWidth + kPadding > width) {
        rowY += rowHeight + kPadding;
        rowX = 0;
        rowHeight = 0;
    }
    // At rowY 240 a glyph 30 high needs 271 rows, so a height of 256 becomes 512. The width is the
    // row stride and stays the same, which lets resize extend the buffer without moving pixels.
    while (rowY + entryHeight + kPadding > height) {
        if (height >= kMaxSize) {
            return false;
        }
        // Rows are top first, so growing downwards keeps every glyph where it is.
        height *= 2;
        coverage.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    }
    x = rowX;
    y = rowY;
    rowX += entryWidth + kPadding;
    rowHeight = std::max(rowHeight, entryHeight);
    return true;
}

const GlyphAtlas::Entry* GlyphAtlas::Get(char32_t codepoint) {
    if (const auto found = entries.find(codepoint); found != entries.end()) {
        return &found->second;
    }
    const GlyphBitmap bitmap = face.Rasterize(codepoint, pixelHeight);
    Entry entry;
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    // A glyph without ink takes no room and leaves the texture unchanged, but its entry is still
    // stored so it is not rasterised again.
    if (bitmap.width > 0 && bitmap.height > 0) {
        if (!Reserve(bitmap.width, bitmap.height, entry.x, entry.y)) {
            if (!fullReported) {
                fullReported = true;
                Log::Error("GlyphAtlas::Get(): the atlas of " + face.GetName() + " at " +
                           std::to_string(pixelHeight) + " px is full (" +
                           std::to_string(kMaxSize) + " x " + std::to_string(kMaxSize) +
                           "); characters beyond it are not drawn");
            }
            return nullptr;
        }
        entry.width = bitmap.width;
        entry.height = bitmap.height;
        for (int row = 0; row < bitmap.height; ++row) {
            std::copy_n(
                bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width,
                bitmap.width,
                coverage.begin() + static_cast<std::ptrdiff_t>(entry.y + row) * width + entry.x);
        }
        changed = true;
    }
    // Map nodes do not move on insertion, so entry pointers returned earlier stay valid while more
    // glyphs are added.
    return &entries.emplace(codepoint, entry).first->second;
}

// In a 256 x 256 atlas, an entry at (5, 0) sized 10 x 12 gets u = 5/256 and v = 1 - 12/256, its
// bottom edge.
Rect GlyphAtlas::GetUv(const Entry& entry) const {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    return {static_cast<float>(entry.x) / w, 1.0f - static_cast<float>(entry.y + entry.height) / h,
            static_cast<float>(entry.width) / w, static_cast<float>(entry.height) / h};
}

Rect GlyphAtlas::GetWhiteUv() const {
    // The middle of the block, away from its filtered edge.
    Entry white;
    white.x = 1;
    white.y = 1;
    white.width = kWhiteSize - 2;
    white.height = kWhiteSize - 2;
    return GetUv(white);
}

// The flag starts out set, so the first fetch uploads the white block even before any glyph. Rows
// are copied last to first into a separate buffer, leaving the coverage in place for later glyphs.
Texture& GlyphAtlas::GetTexture() {
    if (changed) {
        changed = false;
        std::vector<std::uint8_t> alpha(coverage.size());
        auto out = alpha.begin();
        for (int y = height - 1; y >= 0; --y, out += width) {
            const auto row = coverage.begin() + static_cast<std::ptrdiff_t>(y) * width;
            std::copy(row, row + width, out);
        }
        (void)texture->SetAlphaPixels(width, height, std::move(alpha));
    }
    return *texture;
}

}  // namespace Engine
