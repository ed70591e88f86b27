#pragma once
// Finds Huffman tables in a JPEG stream that declare more codes than a table can hold. stb's
// decoder writes such a table's codes past the end of its arrays, so a picture that has one is
// refused before it reaches the decoder.

#include <string_view>

namespace Engine::detail {

class JpegHuffmanTables {
public:
    // A table holds at most 256 codes (one per byte value).
    static constexpr int maximumCodes = 256;

    // True when any table of any define-Huffman-table segment, before or between the scans,
    // declares more codes than that. Other damage is left to the decoder.
    [[nodiscard]] static bool HasOversizedTable(std::string_view bytes);
};

}  // namespace Engine::detail
