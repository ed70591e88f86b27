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
    // RGBA8, rows bottom to top as GL uploads them.
    [[nodiscard]] std::span<const std::uint8_t> GetPixels() const { return pixels; }
    // Counts every change of the pixels.
    [[nodiscard]] int GetRevision() const { return revision; }

    // `rgba` holds width x height x 4 bytes, bottom row first; refused (false) otherwise.
    bool SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba);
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
    std::vector<std::uint8_t> pixels;
};

}  // namespace Engine
