/*
 * Writes digests as hex or Base64 text and reduces UTF-8 to ASCII. The hashing methods take the
 * bytes as they are, so a caller that needs the ASCII form must call ToAsciiQuestionMarks() first.
 */
#include "platform/codec/Digest.h"

#include "platform/codec/Base64.h"
#include "platform/codec/detail/Utf8Character.h"

namespace Engine {

namespace {

template <std::size_t Size>
std::string ToHex(const std::array<std::uint8_t, Size>& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(Size * 2);
    for (const std::uint8_t byte : digest) {
        // The high half goes first and zeros are kept: 0x0A becomes "0a".
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

}  // namespace

std::string Digest::Md5Hex(std::string_view bytes) {
    return ToHex(Md5(bytes));
}

std::string Digest::Sha256Hex(std::string_view bytes) {
    return ToHex(Sha256(bytes));
}

std::string Digest::Sha256Base64(std::string_view bytes) {
    const Sha256Bytes digest = Sha256(bytes);
    return Base64::Encode(
        std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string Digest::ToAsciiQuestionMarks(std::string_view utf8) {
    std::string ascii;
    ascii.reserve(utf8.size());
    std::size_t index = 0;
    while (index < utf8.size()) {
        if (static_cast<unsigned char>(utf8[index]) < 0x80) {
            ascii.push_back(utf8[index]);
            ++index;
            continue;
        }
        ascii.push_back('?');
        // Skipping the whole character gives the two bytes of "é" a single "?". The loop needs a
        // length of at least 1 to move on.
        index += detail::Utf8CharacterAt(utf8, index).length;
    }
    return ascii;
}

}  // namespace Engine
