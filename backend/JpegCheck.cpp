#include "backend/JpegCheck.h"

#include "platform/codec/Image.h"

namespace KorvanServer {
namespace {

int BigEndian16(std::string_view bytes, std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

bool IsFrameMarker(unsigned char marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

JpegCheckResult Failure(std::string error) {
    JpegCheckResult result;
    result.error = std::move(error);
    return result;
}

// The frame size from the first start-of-frame segment.
JpegCheckResult ReadFrameSize(std::string_view bytes) {
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) {
            return Failure("the picture's segments are damaged");
        }
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            break;
        }
        const int length = BigEndian16(bytes, at + 2);
        if (length < 2 || at + 2 + static_cast<std::size_t>(length) > bytes.size()) {
            return Failure("the picture's segments are damaged");
        }
        if (IsFrameMarker(marker)) {
            if (length < 7) {
                return Failure("the picture's frame header is damaged");
            }
            JpegCheckResult result;
            result.height = BigEndian16(bytes, at + 5);
            result.width = BigEndian16(bytes, at + 7);
            result.ok = true;
            return result;
        }
        at += 2 + static_cast<std::size_t>(length);
    }
    return Failure("the picture has no frame header");
}

}  // namespace

JpegCheckResult JpegCheck::Inspect(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8) {
        return Failure("not a JPEG picture");
    }
    JpegCheckResult result = ReadFrameSize(bytes);
    if (!result) {
        return result;
    }
    if (result.width < 1 || result.height < 1 || result.width > maximumSide ||
        result.height > maximumSide) {
        return Failure("the picture is " + std::to_string(result.width) + " x " +
                       std::to_string(result.height) + " pixels; each side must be 1 to " +
                       std::to_string(maximumSide));
    }
    const Engine::ImageDecodeResult decoded = Engine::Image::Decode(bytes);
    if (!decoded) {
        // The decoder's own text names whichever format it tried last, which misleads here.
        return Failure("the JPEG picture is incomplete or damaged");
    }
    return result;
}

}  // namespace KorvanServer
