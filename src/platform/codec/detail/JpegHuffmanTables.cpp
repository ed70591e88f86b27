#include "platform/codec/detail/JpegHuffmanTables.h"

#include <cstddef>

namespace Engine::detail {
namespace {

constexpr unsigned char markerPrefix = 0xFF;
constexpr unsigned char defineHuffmanTables = 0xC4;
constexpr unsigned char endOfImage = 0xD9;

unsigned Byte(std::string_view bytes, std::size_t at) {
    // The decoder reads bytes past the end as zero, and so does this walk.
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0U;
}

// Markers that stand alone, without a length: stuffed zero, TEM, the restarts and SOI.
bool HasNoLength(unsigned marker) {
    return marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// The tables of one segment, read as the decoder reads them: each is a class/id byte, 16 code
// counts and then that many symbols, until the segment's length is used up.
bool SegmentHasOversizedTable(std::string_view bytes, std::size_t at, long remaining) {
    while (remaining > 0) {
        int codes = 0;
        for (std::size_t i = 1; i <= 16; ++i) {
            codes += static_cast<int>(Byte(bytes, at + i));
        }
        if (codes > JpegHuffmanTables::maximumCodes) {
            return true;
        }
        at += 17 + static_cast<std::size_t>(codes);
        remaining -= 17 + codes;
    }
    return false;
}

}  // namespace

bool JpegHuffmanTables::HasOversizedTable(std::string_view bytes) {
    // Entropy-coded data between the scans is stepped over byte by byte: inside it a marker
    // prefix is always followed by a stuffed zero or a restart, which have no length.
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (Byte(bytes, at) != markerPrefix) {
            ++at;
            continue;
        }
        const unsigned marker = Byte(bytes, at + 1);
        if (marker == markerPrefix) {
            ++at;  // fill byte
            continue;
        }
        if (marker == endOfImage) {
            return false;
        }
        if (HasNoLength(marker)) {
            at += 2;
            continue;
        }
        const unsigned length = (Byte(bytes, at + 2) << 8) | Byte(bytes, at + 3);
        if (marker == defineHuffmanTables &&
            SegmentHasOversizedTable(bytes, at + 4, static_cast<long>(length) - 2)) {
            return true;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace Engine::detail
