/*
 * Encodes groups of three bytes as four Base64 characters and decodes them back, refusing text the
 * encoder would not write. Both directions rest on one alphabet string: encoding indexes it,
 * decoding looks characters up in a reverse table built from it at compile time. Decoding checks
 * the length, sets trailing padding aside, turns full groups into bytes in a loop and then handles
 * a short last group. A failure returns a message without bytes, even when earlier groups had
 * already been decoded.
 */
#include "platform/codec/Base64.h"

#include <array>
#include <cstdint>

namespace Engine {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int notInAlphabet = -1;

// The table is filled with -1 first because 0 is a real value, that of 'A'; a zero-filled entry
// would make a foreign character decode as 'A'.
constexpr std::array<int, 256> BuildDecodeTable() {
    std::array<int, 256> table{};
    for (int& value : table) {
        value = notInAlphabet;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = i;
    }
    return table;
}

constexpr std::array<int, 256> decodeTable = BuildDecodeTable();

std::uint32_t ByteAt(std::string_view bytes, std::size_t index) {
    // Without the step through unsigned char, a byte such as 0xFF could widen to 0xFFFFFFFF and
    // overwrite its neighbours in the group.
    return static_cast<unsigned char>(bytes[index]);
}

std::string DescribeCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Spaces, control characters and bytes from 0x7F up are shown as hex, so the message itself
    // stays visible ASCII.
    if (byte >= 0x21 && byte <= 0x7E) {
        return std::string("character '") + c + "'";
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string("byte 0x") + digits[byte >> 4] + digits[byte & 0x0F];
}

Base64DecodeResult Failure(std::string error) {
    return {std::nullopt, std::move(error)};
}

// At most two "=" end the text; any other "=" is misplaced.
std::size_t CountPadding(std::string_view text) {
    std::size_t padding = 0;
    // For "====" this counts 2; the other two stay in the data, and Decode() refuses the first of
    // them as misplaced padding.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    return padding;
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t group = ByteAt(bytes, i) << 16;
        if (count > 1) {
            group |= ByteAt(bytes, i + 1) << 8;
        }
        if (count > 2) {
            group |= ByteAt(bytes, i + 2);
        }
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46 and gives "TWFu". "Ma" leaves the
        // third byte zero and gives "TWE=".
        text.push_back(alphabet[group >> 18]);
        text.push_back(alphabet[(group >> 12) & 0x3F]);
        text.push_back(count > 1 ? alphabet[(group >> 6) & 0x3F] : '=');
        text.push_back(count > 2 ? alphabet[group & 0x3F] : '=');
    }
    return text;
}

Base64DecodeResult Base64::Decode(std::string_view text) {
    // Empty text passes this check and decodes to empty bytes, which is a success and not an
    // error.
    if (text.size() % 4 != 0) {
        return Failure("Base64 text has " + std::to_string(text.size()) +
                       " characters, which is not a multiple of 4");
    }
    const std::size_t dataLength = text.size() - CountPadding(text);
    std::string bytes;
    bytes.reserve(dataLength * 3 / 4);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < dataLength; ++i) {
        const int value = decodeTable[static_cast<unsigned char>(text[i])];
        if (value == notInAlphabet) {
            const std::string what = text[i] == '=' ? "padding '='" : DescribeCharacter(text[i]);
            return Failure("Base64 text has " + what + " at position " + std::to_string(i) +
                           ", which is not allowed there");
        }
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<char>(group >> 16));
            bytes.push_back(static_cast<char>(group >> 8));
            bytes.push_back(static_cast<char>(group));
            group = 0;
        }
    }
    // A padded last group holds 2 or 3 characters: 12 or 18 bits for 1 or 2 bytes.
    const std::size_t tail = dataLength % 4;
    // "TWE=" ends in 4 (000100), whose two low bits are clear, so it passes; "TWF=" ends in 5
    // (000101) and is refused. A tail of 1 cannot occur, since the length is a multiple of 4 and
    // at most two characters are padding.
    const std::uint32_t unusedBits = tail == 2 ? 4 : 2;
    if (tail != 0 && (group & ((1u << unusedBits) - 1)) != 0) {
        return Failure("Base64 text has non-zero bits after the last byte at position " +
                       std::to_string(dataLength - 1));
    }
    if (tail != 0) {
        group >>= unusedBits;
        if (tail == 3) {
            bytes.push_back(static_cast<char>(group >> 8));
        }
        bytes.push_back(static_cast<char>(group));
    }
    return {std::move(bytes), {}};
}

}  // namespace Engine
