#include "platform/codec/Digest.h"

#include "platform/codec/Base64.h"

namespace Engine {

namespace {

template <std::size_t Size>
std::string ToHex(const std::array<std::uint8_t, Size>& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(Size * 2);
    for (const std::uint8_t byte : digest) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

// What a lead byte promises: the sequence length and the allowed range of the second byte,
// which rules out overlong forms, surrogates and code points beyond U+10FFFF.
struct Utf8Lead {
    std::size_t length = 1;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
};

Utf8Lead ClassifyLead(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return {3, lead == 0xE0 ? std::uint8_t{0xA0} : std::uint8_t{0x80},
                lead == 0xED ? std::uint8_t{0x9F} : std::uint8_t{0xBF}};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return {4, lead == 0xF0 ? std::uint8_t{0x90} : std::uint8_t{0x80},
                lead == 0xF4 ? std::uint8_t{0x8F} : std::uint8_t{0xBF}};
    }
    return {};
}

// The bytes of one character, or of one maximal ill-formed part, starting at a non-ASCII byte.
// One "?" stands for either, as decoders replacing ill-formed UTF-8 do by Unicode's practice.
std::size_t CharacterLength(std::string_view text, std::size_t index) {
    const Utf8Lead lead = ClassifyLead(static_cast<unsigned char>(text[index]));
    std::size_t used = 1;
    while (used < lead.length && index + used < text.size()) {
        const auto next = static_cast<unsigned char>(text[index + used]);
        const unsigned char low = used == 1 ? lead.secondLow : 0x80;
        const unsigned char high = used == 1 ? lead.secondHigh : 0xBF;
        if (next < low || next > high) {
            break;
        }
        ++used;
    }
    return used;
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
        index += CharacterLength(utf8, index);
    }
    return ascii;
}

}  // namespace Engine
