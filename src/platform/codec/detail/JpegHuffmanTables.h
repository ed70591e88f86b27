#pragma once
// Checks the Huffman tables of a JPEG stream before stb's decoder sees them: that decoder writes
// the codes of a table with more than 256 past its arrays, and decodes a scan that names a table
// the file never defines with whatever memory the table holds.

#include <optional>
#include <string>
#include <string_view>

namespace Engine::detail {

class JpegHuffmanTables {
public:
    // A table holds at most 256 codes (one per byte value).
    static constexpr int maximumCodes = 256;

    // Why the tables cannot be decoded safely, or none. Reads every define-Huffman-table segment,
    // before or between the scans, and every scan header; other damage is left to the decoder.
    [[nodiscard]] static std::optional<std::string> Problem(std::string_view bytes);
};

}  // namespace Engine::detail
