/*
 * Holds pixels as tightly packed rows and moves them to and from encoded bytes through stb.
 * Decode() checks the input, reads the header to choose 3 or 4 channels, lets stb decode into its
 * own buffer and copies that into an Image. The constructor is where size limits are enforced; it
 * reports a refusal by leaving the image empty, which Decode() turns into an error. The encoders
 * collect stb's output in a string and log failures, answering with empty bytes.
 */
#include "platform/codec/Image.h"

#include <algorithm>
#include <climits>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/codec/detail/JpegHuffmanTables.h"
#include "platform/log/Log.h"

namespace Engine {

namespace {

std::string Describe(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// stb hands over the encoded data piece by piece, so each call appends to the string that
// `context` points to.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

ImageDecodeResult DecodeFailure(const std::string& reason) {
    return {std::nullopt, "cannot decode the image: " + reason};
}

// stb remembers just its latest failure, so ask right after the call that failed.
std::string StbReason() {
    const char* reason = stbi_failure_reason();
    return reason != nullptr ? reason : "unknown reason";
}

}  // namespace

// A refused size or channel count is logged and leaves a 0 x 0 image without pixels, so callers
// detect it with IsEmpty().
Image::Image(int imageWidth, int imageHeight, int imageChannels) {
    if (imageChannels != 3 && imageChannels != 4) {
        Log::Error("Image::Image(): " + std::to_string(imageChannels) +
                   " channels are not supported; use 3 (RGB) or 4 (RGBA)");
        return;
    }
    channels = imageChannels;
    // stb addresses pixels with int, so the whole buffer must stay below INT_MAX bytes.
    const long long size = static_cast<long long>(imageWidth) * imageHeight * imageChannels;
    // 30000 x 30000 RGBA needs 3,600,000,000 bytes and is refused here; int arithmetic would have
    // overflowed. The sign checks are needed as well, because two negative sides multiply to a
    // positive size.
    if (imageWidth < 0 || imageHeight < 0 || size > INT_MAX) {
        Log::Error("Image::Image(): a " + Describe(imageWidth, imageHeight) +
                   " image is not possible; width and height must be 0 or more and the pixels "
                   "must fit in 2 GiB");
        return;
    }
    width = imageWidth;
    height = imageHeight;
    pixels.assign(static_cast<std::size_t>(size), 0);
}

ImageDecodeResult Image::Decode(std::string_view bytes) {
    if (bytes.empty()) {
        return DecodeFailure("there are no bytes");
    }
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return DecodeFailure("more than 2 GiB of bytes");
    }
    // FF D8 is the marker that opens a JPEG. Such input must pass the Huffman table check before
    // stb sees it; other input goes straight to stb.
    const bool jpeg = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                      static_cast<unsigned char>(bytes[1]) == 0xD8;
    if (jpeg) {
        if (const std::optional<std::string> problem = detail::JpegHuffmanTables::Problem(bytes)) {
            return DecodeFailure(*problem);
        }
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int sourceWidth = 0;
    int sourceHeight = 0;
    int sourceChannels = 0;
    if (stbi_info_from_memory(data, length, &sourceWidth, &sourceHeight, &sourceChannels) == 0) {
        return DecodeFailure(StbReason());
    }
    // Grey (1) and grey with alpha (2) are widened to RGB and RGBA.
    const int wanted = sourceChannels <= 2 ? sourceChannels + 2 : sourceChannels;
    // stb converts to `wanted` channels but still reports the file's own count in sourceChannels,
    // so the Image below must be built with `wanted`. The returned buffer belongs to this method
    // and has to be freed on both paths that follow.
    stbi_uc* decoded =
        stbi_load_from_memory(data, length, &sourceWidth, &sourceHeight, &sourceChannels, wanted);
    if (decoded == nullptr) {
        return DecodeFailure(StbReason());
    }
    Image image(sourceWidth, sourceHeight, wanted);
    // The constructor refuses sizes whose pixels exceed its limit. Copying without this check
    // would use an image that has no pixels.
    if (image.IsEmpty()) {
        stbi_image_free(decoded);
        return DecodeFailure("the image is " + Describe(sourceWidth, sourceHeight) + " pixels");
    }
    std::copy_n(decoded, image.pixels.size(), image.pixels.begin());
    stbi_image_free(decoded);
    return {std::move(image), {}};
}

std::string Image::EncodePng() const {
    if (IsEmpty()) {
        Log::Error("Image::EncodePng(): the image is empty; there is nothing to encode");
        return {};
    }
    std::string bytes;
    // The row stride is width times channels because rows follow each other without gaps. On
    // failure the bytes gathered so far are dropped.
    if (stbi_write_png_to_func(AppendBytes, &bytes, width, height, channels, pixels.data(),
                               width * channels) == 0) {
        Log::Error("Image::EncodePng(): stb_image_write could not encode the " +
                   Describe(width, height) + " image");
        return {};
    }
    return bytes;
}

std::string Image::EncodeJpeg(int quality) const {
    if (IsEmpty()) {
        Log::Error("Image::EncodeJpeg(): the image is empty; there is nothing to encode");
        return {};
    }
    // A quality out of range is logged and clamped, not treated as a failure: 0 encodes as 1 and
    // 150 as 100.
    if (quality < 1 || quality > 100) {
        const int used = std::clamp(quality, 1, 100);
        Log::Error("Image::EncodeJpeg(): quality " + std::to_string(quality) +
                   " is outside 1..100; using " + std::to_string(used));
        quality = used;
    }
    std::string bytes;
    if (stbi_write_jpg_to_func(AppendBytes, &bytes, width, height, channels, pixels.data(),
                               quality) == 0) {
        Log::Error("Image::EncodeJpeg(): stb_image_write could not encode the " +
                   Describe(width, height) + " image");
        return {};
    }
    return bytes;
}

void Image::FlipVertically() {
    const auto rowSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // With 5 rows this swaps 0 with 4 and 1 with 3, and the middle row stays. With no rows, bottom
    // starts at -1 and the loop does not run.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        const auto topRow = pixels.begin() + static_cast<std::ptrdiff_t>(top * rowSize);
        const auto bottomRow = pixels.begin() + static_cast<std::ptrdiff_t>(bottom * rowSize);
        std::swap_ranges(topRow, topRow + static_cast<std::ptrdiff_t>(rowSize), bottomRow);
    }
}

// Gives the index of the pixel's first channel: (2, 1) in an RGB image 10 wide is (1 * 10 + 2) * 3
// = 36. Outside the image it logs under the caller's name and returns pixels.size(), which no real
// pixel can have as its offset.
std::size_t Image::Offset(int x, int y, const char* method) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        Log::Error(std::string(method) + ": pixel (" + std::to_string(x) + ", " +
                   std::to_string(y) + ") is outside the " + Describe(width, height) + " image");
        return pixels.size();
    }
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x)) *
           static_cast<std::size_t>(channels);
}

std::span<std::uint8_t> Image::Pixel(int x, int y) {
    const std::size_t offset = Offset(x, y, "Image::Pixel()");
    // A pixel outside the image yields an empty span, so a caller that cannot rule this out must
    // check the size before indexing.
    if (offset == pixels.size()) {
        return {};
    }
    return std::span<std::uint8_t>(pixels).subspan(offset, static_cast<std::size_t>(channels));
}

std::span<const std::uint8_t> Image::Pixel(int x, int y) const {
    const std::size_t offset = Offset(x, y, "Image::Pixel()");
    if (offset == pixels.size()) {
        return {};
    }
    return std::span<const std::uint8_t>(pixels).subspan(offset,
                                                         static_cast<std::size_t>(channels));
}

}  // namespace Engine
