#pragma once
// An 8-bit RGB or RGBA picture in memory, rows top to bottom, decoded from and encoded to PNG
// and JPEG: server pictures, textures, screenshots.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct ImageDecodeResult;

class Image {
public:
    // An empty picture (0 x 0).
    Image() = default;
    // Every channel of every pixel 0; `channels` is 3 (RGB) or 4 (RGBA).
    Image(int width, int height, int channels);

    // PNG or JPEG bytes. Grey pictures become RGB, grey with alpha RGBA, 16-bit ones 8-bit.
    [[nodiscard]] static ImageDecodeResult Decode(std::string_view bytes);

    // The encoders answer empty bytes for an empty picture. JPEG drops alpha.
    [[nodiscard]] std::string EncodePng() const;
    [[nodiscard]] std::string EncodeJpeg(int quality) const;  // quality 1..100

    // GL reads pixels back bottom row first.
    void FlipVertically();

    [[nodiscard]] int Width() const { return width; }
    [[nodiscard]] int Height() const { return height; }
    [[nodiscard]] int Channels() const { return channels; }
    [[nodiscard]] bool IsEmpty() const { return width == 0 || height == 0; }
    [[nodiscard]] std::span<std::uint8_t> Pixels() { return pixels; }
    [[nodiscard]] std::span<const std::uint8_t> Pixels() const { return pixels; }
    // The channel values of one pixel; (0, 0) is the top left.
    [[nodiscard]] std::span<std::uint8_t> Pixel(int x, int y);
    [[nodiscard]] std::span<const std::uint8_t> Pixel(int x, int y) const;

private:
    [[nodiscard]] std::size_t Offset(int x, int y, const char* method) const;

    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;
};

struct ImageDecodeResult {
    std::optional<Image> image;
    std::string error;  // set when image is empty

    explicit operator bool() const { return image.has_value(); }
};

}  // namespace Engine
