#pragma once
// Code points written as UTF-8, for the characters a window reports typed and the text fields
// that keep them. Reading UTF-8 back is DecodeUtf8 of the UI text layout.

#include <string>
#include <string_view>

namespace Engine {

inline void AppendUtf8(std::string& out, char32_t codepoint) {
    if (codepoint < 0x80) {
        out += static_cast<char>(codepoint);
    } else if (codepoint < 0x800) {
        out += static_cast<char>(0xC0 | (codepoint >> 6));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else if (codepoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codepoint >> 12));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codepoint >> 18));
        out += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
}

// Line breaks, tabs and the other C0 and C1 control characters: none of them is typed text.
[[nodiscard]] constexpr bool IsControlCharacter(char32_t codepoint) {
    return codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0);
}

// Whether UTF-8 text holds one of them, read without decoding: the C0 ones and DEL are single
// bytes, the C1 ones 0xC2 0x80..0x9F, and neither byte pattern occurs inside another character.
[[nodiscard]] constexpr bool HoldsControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next < 0xA0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace Engine
