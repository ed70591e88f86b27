#include "platform/codec/detail/JpegHuffmanTables.h"

#include <array>
#include <cstddef>

namespace Engine::detail {
namespace {

constexpr unsigned markerPrefix = 0xFF;
constexpr unsigned defineHuffmanTables = 0xC4;
constexpr unsigned progressiveFrame = 0xC2;
constexpr unsigned startOfScan = 0xDA;
constexpr unsigned endOfImage = 0xD9;

unsigned Byte(std::string_view bytes, std::size_t at) {
    // The decoder reads bytes past the end as zero, and so does this walk.
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0U;
}

// Markers that stand alone, without a length: stuffed zero, TEM, the restarts and SOI.
bool HasNoLength(unsigned marker) {
    return marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// Which of the four DC and four AC tables the file has defined so far.
struct Defined {
    std::array<bool, 4> dc{};
    std::array<bool, 4> ac{};
};

// The tables of one segment, read as the decoder reads them: each is a class/id byte, 16 code
// counts and then that many symbols, until the segment's length is used up.
std::optional<std::string> ReadTables(std::string_view bytes, std::size_t at, long remaining,
                                      Defined& defined) {
    while (remaining > 0) {
        const unsigned classAndId = Byte(bytes, at);
        int codes = 0;
        for (std::size_t i = 1; i <= 16; ++i) {
            codes += static_cast<int>(Byte(bytes, at + i));
        }
        if (codes > JpegHuffmanTables::maximumCodes) {
            return "a Huffman table of the JPEG declares more than " +
                   std::to_string(JpegHuffmanTables::maximumCodes) + " codes";
        }
        // A bad class or id is the decoder's own error.
        if ((classAndId >> 4) <= 1 && (classAndId & 15) <= 3) {
            ((classAndId >> 4) == 0 ? defined.dc : defined.ac)[classAndId & 15] = true;
        }
        at += 17 + static_cast<std::size_t>(codes);
        remaining -= 17 + codes;
    }
    return std::nullopt;
}

// A sequential scan decodes with both tables of each component; a progressive one with the DC
// tables when it starts at coefficient 0, else with the AC tables.
std::optional<std::string> CheckScan(std::string_view bytes, std::size_t at, bool progressive,
                                     const Defined& defined) {
    const unsigned components = Byte(bytes, at);
    const unsigned spectralStart = Byte(bytes, at + 1 + 2 * components);
    const bool usesDc = !progressive || spectralStart == 0;
    const bool usesAc = !progressive || spectralStart != 0;
    for (unsigned i = 0; i < components; ++i) {
        const unsigned tables = Byte(bytes, at + 2 + 2 * i);
        // Ids above 3 are the decoder's own error.
        const unsigned dc = tables >> 4;
        const unsigned ac = tables & 15;
        if ((usesDc && dc <= 3 && !defined.dc[dc]) || (usesAc && ac <= 3 && !defined.ac[ac])) {
            return std::string("a scan of the JPEG uses a Huffman table the picture never defines");
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> JpegHuffmanTables::Problem(std::string_view bytes) {
    Defined defined;
    bool progressive = false;
    // Entropy-coded data after a scan header is stepped over byte by byte: inside it a marker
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
            break;
        }
        if (HasNoLength(marker)) {
            at += 2;
            continue;
        }
        const unsigned length = (Byte(bytes, at + 2) << 8) | Byte(bytes, at + 3);
        std::optional<std::string> problem;
        if (marker == defineHuffmanTables) {
            problem = ReadTables(bytes, at + 4, static_cast<long>(length) - 2, defined);
        } else if (marker == progressiveFrame) {
            progressive = true;
        } else if (marker == startOfScan) {
            problem = CheckScan(bytes, at + 4, progressive, defined);
        }
        if (problem) {
            return problem;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace Engine::detail
