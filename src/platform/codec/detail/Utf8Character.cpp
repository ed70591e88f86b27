#include "platform/codec/detail/Utf8Character.h"

#include <cstdint>

namespace Engine::detail {
namespace {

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

}  // namespace

Utf8Character Utf8CharacterAt(std::string_view text, std::size_t index) {
    const auto first = static_cast<unsigned char>(text[index]);
    if (first < 0x80) {
        return {1, true};
    }
    const Utf8Lead lead = ClassifyLead(first);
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
    return {used, lead.length > 1 && used == lead.length};
}

}  // namespace Engine::detail
