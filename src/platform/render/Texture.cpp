/*
 * Holds pixel bytes with their size and channel count, and gives single pixels back as colours.
 * Each setter ends in Store(), which checks the size against the byte count before replacing the
 * contents; the picture overload first converts to RGBA with the bottom row first. A successful
 * store raises revision, the signal for a new upload, while ReleasePixels() drops the bytes and
 * leaves size and revision alone.
 */
#include "platform/render/Texture.h"

#include <cstring>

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
    return Store("SetPixels", newWidth, newHeight, 4, std::move(rgba));
}

bool Texture::SetAlphaPixels(int newWidth, int newHeight, std::vector<std::uint8_t> alpha) {
    return Store("SetAlphaPixels", newWidth, newHeight, 1, std::move(alpha));
}

bool Texture::Store(const char* method, int newWidth, int newHeight, int newChannels,
                    std::vector<std::uint8_t> bytes) {
    const std::string prefix = std::string("Texture::") + method + "(): ";
    if (newWidth <= 0 || newHeight <= 0) {
        Log::Error(prefix + "the size " + std::to_string(newWidth) + " x " +
                       std::to_string(newHeight) + " is empty; give at least 1 x 1 pixels",
                   this);
        return false;
    }
    // Each factor is widened first so the product isn't computed in int. A 2 x 3 picture needs 24
    // bytes as RGBA and 6 as alpha.
    const std::size_t expected = static_cast<std::size_t>(newWidth) *
                                 static_cast<std::size_t>(newHeight) *
                                 static_cast<std::size_t>(newChannels);
    if (bytes.size() != expected) {
        Log::Error(prefix + std::to_string(bytes.size()) + " bytes given for " +
                       std::to_string(newWidth) + " x " + std::to_string(newHeight) +
                       (newChannels == 4 ? " RGBA" : " alpha") + " pixels; give " +
                       std::to_string(expected),
                   this);
        return false;
    }
    // Reached only after both checks, so a refused call leaves the old picture and its revision
    // untouched.
    width = newWidth;
    height = newHeight;
    channels = newChannels;
    pixels = std::move(bytes);
    ++revision;
    return true;
}

bool Texture::SetPixels(const Image& image) {
    const int imageChannels = image.Channels();
    if (image.IsEmpty()) {
        Log::Error("Texture::SetPixels(): the picture is empty; decode or draw it first", this);
        return false;
    }
    // The copy below handles steps of 4 and 3 bytes only; another count would be read as RGB.
    if (imageChannels != 3 && imageChannels != 4) {
        Log::Error("Texture::SetPixels(): the picture has " + std::to_string(imageChannels) +
                       " channels; give an RGB or RGBA picture",
                   this);
        return false;
    }
    // Camera frames come through here every frame, so rows are copied whole where they can be.
    const auto width = static_cast<std::size_t>(image.Width());
    std::vector<std::uint8_t> rgba(width * static_cast<std::size_t>(image.Height()) * 4);
    std::uint8_t* out = rgba.data();
    // Image rows run top to bottom and texture rows bottom to top, so the last row is written
    // first: with height 2, row 1 and then row 0.
    for (int y = image.Height() - 1; y >= 0; --y) {
        const std::uint8_t* in = image.Pixel(0, y).data();
        if (imageChannels == 4) {
            std::memcpy(out, in, width * 4);
            out += width * 4;
            continue;
        }
        for (std::size_t x = 0; x < width; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            // RGB input has no alpha, so the pixel is made opaque.
            out[3] = 255;
        }
    }
    return SetPixels(image.Width(), image.Height(), std::move(rgba));
}

void Texture::ReleasePixels() {
    pixels.clear();
    // clear() alone keeps the capacity; this asks for the memory itself to be given back.
    pixels.shrink_to_fit();
}

Color Texture::GetPixel(int x, int y) const {
    // Comes before the range check because width and height survive ReleasePixels(): (0, 0) would
    // pass that check and then read from an empty vector.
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
    // With width 4 and 4 channels, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                               static_cast<std::size_t>(channels);
    const auto channel = [this, offset](std::size_t i) {
        return static_cast<float>(pixels[offset + i]) / 255.0f;
    };
    if (channels == 1) {
        return Color{1, 1, 1, channel(0)};
    }
    return Color{channel(0), channel(1), channel(2), channel(3)};
}

}  // namespace Engine
