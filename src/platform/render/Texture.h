#pragma once
// A picture that materials sample: from a file under assets (decoded by whoever loads it) or
// from pixels made in memory, with its wrap and filter modes. GPU copies belong to the
// renderer, which re-uploads when GetRevision() changes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/EnumTable.h"

namespace Engine {

class Image;

enum class TextureWrapMode { Repeat, Clamp, Mirror };
KORVAN_ENUM_TABLE(TextureWrapMode, {"Repeat", 0}, {"Clamp", 1}, {"Mirror", 2})

enum class TextureFilterMode { Point, Bilinear, Trilinear };
KORVAN_ENUM_TABLE(TextureFilterMode, {"Point", 0}, {"Bilinear", 1}, {"Trilinear", 2})

class Texture final : public Asset {
    KORVAN_OBJECT(Texture, Asset)
public:
    Texture() = default;

    // The file under assets the pixels come from; empty for pictures made in memory.
    std::string sourcePath;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    TextureFilterMode filterMode = TextureFilterMode::Bilinear;
    bool mipmaps = true;
    // Keeps the pixels in memory after upload, for code that reads them back.
    bool readable = false;

    // sourcePath, wrapMode, filterMode, mipmaps, readable.
    void VisitFields(FieldVisitor& visitor) override;

    [[nodiscard]] int GetWidth() const { return width; }
    [[nodiscard]] int GetHeight() const { return height; }
    [[nodiscard]] bool HasPixels() const { return !pixels.empty(); }
    // RGBA8, or the alpha alone when GetChannels() is 1; rows bottom to top as GL uploads them.
    [[nodiscard]] std::span<const std::uint8_t> GetPixels() const { return pixels; }
    // 4, or 1 for a white picture of which only the alpha varies.
    [[nodiscard]] int GetChannels() const { return channels; }
    // Counts every change of the pixels.
    [[nodiscard]] int GetRevision() const { return revision; }

    // `rgba` holds width x height x 4 bytes, bottom row first; refused (false) otherwise.
    bool SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba);
    // A white picture of which only the alpha varies (glyph coverage): one byte a pixel, bottom
    // row first, a quarter of the RGBA memory here and in the renderer. Refused (false) when the
    // size does not match.
    bool SetAlphaPixels(int newWidth, int newHeight, std::vector<std::uint8_t> alpha);
    // A decoded picture (RGB or RGBA, top row first); refused (false) when empty.
    bool SetPixels(const Image& image);
    // The renderer drops the memory copy of a texture that is not readable once uploaded; the
    // size stays known.
    void ReleasePixels();

    // (0, 0) is the bottom left. Transparent black, with an error logged, when there are no pixels
    // in memory or (x, y) is outside.
    [[nodiscard]] Color GetPixel(int x, int y) const;

private:
    int width = 0;
    int height = 0;
    int revision = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;

    bool Store(const char* method, int newWidth, int newHeight, int newChannels,
               std::vector<std::uint8_t> bytes);
};

}  // namespace Engine
