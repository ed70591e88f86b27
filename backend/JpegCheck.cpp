/*
 * Checks a JPEG's structure by hopping from segment to segment, using each segment's length field,
 * and searching byte by byte only through scan data. Inspect tests the opening FF D8 and hands the
 * bytes to a SegmentWalk made for that one call. The walk records the size from the first frame
 * header, needs at least one scan after it, and must reach the end marker FF D9. Failures return a
 * fresh result, so a size already read never leaves together with an error.
 */
#include "backend/JpegCheck.h"

namespace KorvanServer {
namespace {

constexpr const char* damaged = "the JPEG picture is incomplete or damaged";

unsigned Byte(std::string_view bytes, std::size_t at) {
    // Plain char may be signed, in which case FF would read as -1 and match no marker test without
    // this cast.
    return static_cast<unsigned char>(bytes[at]);
}

int BigEndian16(std::string_view bytes, std::size_t at) {
    // The high byte comes first: 01 2C gives 256 + 44 = 300.
    return static_cast<int>((Byte(bytes, at) << 8) | Byte(bytes, at + 1));
}

bool IsFrameMarker(unsigned marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

JpegCheckResult Failure(std::string error) {
    JpegCheckResult result;
    result.error = std::move(error);
    return result;
}

// Walks the picture's segments and scans from start to end of image without decoding a pixel,
// so the check costs the same for a huge picture as for a small one.
class SegmentWalk {
public:
    explicit SegmentWalk(std::string_view bytes) : bytes(bytes) {}

    JpegCheckResult Run() {
        std::size_t at = 2;
        while (at + 2 <= bytes.size()) {
            if (Byte(bytes, at) != 0xFF) {
                return Failure(result.ok ? damaged : "the picture's segments are damaged");
            }
            const unsigned marker = Byte(bytes, at + 1);
            if (marker == 0xFF) {
                // Moving one byte, not two, lets the last FF of a run pair up with the marker code
                // behind it.
                ++at;  // fill byte
                continue;
            }
            if (marker == 0xD9) {
                break;
            }
            if (at + 4 > bytes.size()) {
                return Failure(damaged);
            }
            // The length counts its own two bytes but not the marker. A segment at 2 with length
            // 16 therefore ends at 20, and a length below 2 is impossible.
            const std::size_t length = static_cast<std::size_t>(BigEndian16(bytes, at + 2));
            if (length < 2 || at + 2 + length > bytes.size()) {
                return Failure(result.ok ? damaged : "the picture's segments are damaged");
            }
            // Only the first frame header is read; result.ok also records that it has been seen.
            if (IsFrameMarker(marker) && !result.ok) {
                if (!ReadFrame(at + 4, length - 2)) {
                    return Failure("the picture's frame header is damaged");
                }
                if (!SizeIsSensible()) {
                    return SizeFailure();
                }
            }
            at += 2 + length;
            if (marker == 0xDA) {
                if (!result.ok) {
                    return Failure("the picture has no frame header");
                }
                ++scans;
                // Scan data carries no length, so its end has to be searched for.
                at = SkipEntropyCodedData(at);
            }
        }
        if (!result.ok) {
            return Failure("the picture has no frame header");
        }
        // An end marker leaves the loop with its two bytes still in range; running out of data
        // does not. Bytes after the end marker are not examined.
        if (scans == 0 || at + 2 > bytes.size()) {
            return Failure(damaged);
        }
        return result;
    }

private:
    bool ReadFrame(std::size_t at, std::size_t length) {
        if (length < 6) {
            return false;
        }
        const std::size_t components = Byte(bytes, at + 5);
        if (Byte(bytes, at) != 8 && Byte(bytes, at) != 12) {
            return false;
        }
        // Six fixed bytes plus three per component: a three-component picture needs exactly 15
        // here, which is 17 in the length field.
        if (components < 1 || components > 4 || length != 6 + 3 * components) {
            return false;
        }
        result.height = BigEndian16(bytes, at + 1);
        result.width = BigEndian16(bytes, at + 3);
        result.ok = true;
        return true;
    }

    [[nodiscard]] bool SizeIsSensible() const {
        return result.width >= 1 && result.height >= 1 && result.width <= JpegCheck::maximumSide &&
               result.height <= JpegCheck::maximumSide;
    }

    [[nodiscard]] JpegCheckResult SizeFailure() const {
        return Failure("the picture is " + std::to_string(result.width) + " x " +
                       std::to_string(result.height) + " pixels; each side must be 1 to " +
                       std::to_string(JpegCheck::maximumSide));
    }

    // The first marker after a scan's data: stuffed zeros and restart markers belong to it.
    [[nodiscard]] std::size_t SkipEntropyCodedData(std::size_t at) const {
        while (at + 1 < bytes.size()) {
            if (Byte(bytes, at) == 0xFF) {
                const unsigned next = Byte(bytes, at + 1);
                if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) {
                    return at;
                }
                // After FF FF only one byte is skipped, since the second FF may itself start the
                // marker.
                at += next == 0xFF ? 1 : 2;
            } else {
                ++at;
            }
        }
        // Reaching the end of the data ends the loop in Run, which then reports the picture as
        // damaged.
        return bytes.size();
    }

    std::string_view bytes;
    JpegCheckResult result;
    int scans = 0;
};

}  // namespace

JpegCheckResult JpegCheck::Inspect(std::string_view bytes) {
    if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8) {
        return Failure("not a JPEG picture");
    }
    return SegmentWalk(bytes).Run();
}

}  // namespace KorvanServer
