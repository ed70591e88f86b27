/*
 * Copies a pattern from left to right in one pass, respelling Unicode escapes for PCRE2 and
 * recording which source byte each output byte came from. TranslatePattern drives the loop: the
 * parsers only recognise an escape and report length 0 when there is none, and AppendUnicodeEscape
 * writes it and says how far to advance. The text and the offset map must grow together, byte for
 * byte, or SourceOffset would point error messages at the wrong place.
 */
#include "platform/codec/detail/PatternTranslation.h"

#include <cstdint>
#include <cstdio>

#include "platform/codec/AsciiText.h"

namespace Engine::detail {

namespace {

struct UnicodeEscape {
    // Stays 0 for a braced escape; only the four-digit form fills it in.
    std::uint32_t codePoint = 0;
    std::size_t length = 0;  // 0: no escape here
    bool braced = false;     // `\u{...}`, whose digits are passed on as written
    std::string_view digits;
};

UnicodeEscape ParseBracedEscape(std::string_view pattern, std::size_t at) {
    const std::size_t close = pattern.find('}', at + 3);
    if (close == std::string_view::npos || close == at + 3) {
        return {};
    }
    const std::string_view digits = pattern.substr(at + 3, close - at - 3);
    for (const char c : digits) {
        if (Engine::HexDigitValue(c) < 0) {
            return {};
        }
    }
    return {0, close + 1 - at, true, digits};
}

// The `\u` escape starting at `at` (the backslash), if there is one.
UnicodeEscape ParseUnicodeEscape(std::string_view pattern, std::size_t at) {
    // The length test comes first because the next two bytes are read without a check; `at` may
    // equal the pattern's size but not exceed it, or the subtraction would wrap.
    if (pattern.size() - at < 3 || pattern[at] != '\\' || pattern[at + 1] != 'u') {
        return {};
    }
    if (pattern[at + 2] == '{') {
        return ParseBracedEscape(pattern, at);
    }
    if (pattern.size() - at < 6) {
        return {};
    }
    std::uint32_t value = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int digit = Engine::HexDigitValue(pattern[i]);
        if (digit < 0) {
            return {};
        }
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return {value, 6, false, pattern.substr(at + 2, 4)};
}

bool IsHighSurrogate(std::uint32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(std::uint32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

void Append(TranslatedPattern& out, std::string_view text, std::size_t sourceOffset) {
    out.text.append(text);
    out.sourceOffsets.insert(out.sourceOffsets.end(), text.size(), sourceOffset);
}

// Appends the escape at `at` as `\x{...}` and returns how many pattern bytes it consumed.
std::size_t AppendUnicodeEscape(TranslatedPattern& out, std::string_view pattern, std::size_t at,
                                const UnicodeEscape& escape) {
    if (escape.braced) {
        Append(out, "\\x{" + std::string(escape.digits) + "}", at);
        return escape.length;
    }
    std::uint32_t codePoint = escape.codePoint;
    std::size_t consumed = escape.length;
    if (IsHighSurrogate(codePoint)) {
        const UnicodeEscape low = ParseUnicodeEscape(pattern, at + consumed);
        if (low.length != 0 && !low.braced && IsLowSurrogate(low.codePoint)) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low.codePoint - 0xDC00);
            consumed += low.length;
        }
    }
    // A lone surrogate stays one, and PCRE2 rejects it with its own message.
    char buffer[16];
    // The longest result, `\x{10FFFF}`, takes 11 bytes with its terminator.
    std::snprintf(buffer, sizeof buffer, "\\x{%X}", static_cast<unsigned>(codePoint));
    Append(out, buffer, at);
    return consumed;
}

}  // namespace

std::size_t TranslatedPattern::SourceOffset(std::size_t translatedOffset) const {
    if (sourceOffsets.empty()) {
        return 0;
    }
    // An offset beyond the map falls back to its last entry, the length of the source pattern.
    return translatedOffset < sourceOffsets.size() ? sourceOffsets[translatedOffset]
                                                   : sourceOffsets.back();
}

TranslatedPattern TranslatePattern(std::string_view pattern) {
    TranslatedPattern out;
    out.text.reserve(pattern.size() + pattern.size() / 4);
    out.sourceOffsets.reserve(out.text.capacity() + 1);
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != '\\' || i + 1 == pattern.size()) {
            Append(out, pattern.substr(i, 1), i);
            ++i;
            continue;
        }
        const UnicodeEscape escape = ParseUnicodeEscape(pattern, i);
        if (escape.length != 0) {
            i += AppendUnicodeEscape(out, pattern, i, escape);
            continue;
        }
        // Any other escape is copied whole, so an escaped backslash never starts a `\u`.
        out.text.append(pattern.substr(i, 2));
        out.sourceOffsets.push_back(i);
        out.sourceOffsets.push_back(i + 1);
        i += 2;
    }
    out.sourceOffsets.push_back(pattern.size());
    return out;
}

}  // namespace Engine::detail
