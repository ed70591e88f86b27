#include "platform/render/Texture.h"

#include "platform/codec/Image.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"

namespace Engine {

void Texture::VisitFields(FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor("sourcePath", sourcePath);
    visitor("wrapMode", wrapMode);
    visitor("filterMode", filterMode);
    visitor("mipmaps", mipmaps);
    visitor("readable", readable);
}

bool Texture::SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba) {
    if (newWidth <= 0 || newHeight <= 0) {
        Log::Error("Texture::SetPixels(): the size " + std::to_string(newWidth) + " x " +
                       std::to_string(newHeight) + " is empty; give at least 1 x 1 pixels",
                   this);
        return false;
    }
    const std::size_t expected =
        static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 4;
    if (rgba.size() != expected) {
        Log::Error("Texture::SetPixels(): " + std::to_string(rgba.size()) + " bytes given for " +
                       std::to_string(newWidth) + " x " + std::to_string(newHeight) +
                       " RGBA pixels; give " + std::to_string(expected),
                   this);
        return false;
    }
    width = newWidth;
    height = newHeight;
    pixels = std::move(rgba);
    ++revision;
    return true;
}

bool Texture::SetPixels(const Image& image) {
    const int channels = image.Channels();
    if (image.IsEmpty()) {
        Log::Error("Texture::SetPixels(): the picture is empty; decode or draw it first", this);
        return false;
    }
    if (channels != 3 && channels != 4) {
        Log::Error("Texture::SetPixels(): the picture has " + std::to_string(channels) +
                       " channels; give an RGB or RGBA picture",
                   this);
        return false;
    }
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(image.Width()) *
                 static_cast<std::size_t>(image.Height()) * 4);
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::span<const std::uint8_t> pixel = image.Pixel(x, y);
            rgba.insert(rgba.end(), pixel.begin(), pixel.end());
            if (channels == 3) {
                rgba.push_back(255);
            }
        }
    }
    return SetPixels(image.Width(), image.Height(), std::move(rgba));
}

void Texture::ReleasePixels() {
    pixels.clear();
    pixels.shrink_to_fit();
}

Color Texture::GetPixel(int x, int y) const {
    if (pixels.empty()) {
        Log::Error(
            "Texture::GetPixel(): the texture keeps no pixels in memory; set readable "
            "before it is uploaded",
            this);
        return Color::Clear();
    }
    if (x < 0 || y < 0 || x >= width || y >= height) {
        Log::Error("Texture::GetPixel(): (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") is outside the " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels",
                   this);
        return Color::Clear();
    }
    const std::size_t offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                               4;
    const auto channel = [this, offset](std::size_t i) {
        return static_cast<float>(pixels[offset + i]) / 255.0f;
    };
    return Color{channel(0), channel(1), channel(2), channel(3)};
}

}  // namespace Engine
