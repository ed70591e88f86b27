/*
 * Reads booleans, integers, floats and colours from text and formats floats and colours back. Each
 * parser trims blanks first and then demands that the whole remaining text fits, answering nothing
 * otherwise, so callers can tell a bad value from a real false or 0. Floats pass a grammar check
 * before strtof sees them, and colours split into hex digits and a table of names.
 */
#include "dvar/DVarParsing.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/codec/AsciiText.h"

namespace Dvar {

namespace {

// The result is a view into the caller's text, so it must not outlive that text. The casts matter
// because isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips digits from `at`; answers how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at - start;
}

// Accepts "5.", ".5" and "-2e3" but refuses ".", "1e", "inf", "nan" and "0x10", some of which
// strtof would take.
bool IsDecimalNumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    std::size_t digits = SkipDigits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        // Digits on both sides of the point count together, so either side alone may be empty.
        digits += SkipDigits(text, at);
    }
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (SkipDigits(text, at) == 0) {
            return false;
        }
    }
    return at == text.size();
}

struct NamedColor {
    const char* name;
    // Packed as 0xRRGGBB; ParseColor() shifts the channels out and adds full alpha.
    unsigned rgb;
};

constexpr NamedColor namedColors[] = {
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
};

float Channel(unsigned value) {
    return static_cast<float>(value) / 255.0f;
}

std::optional<Engine::Color> ParseHexColor(std::string_view digits) {
    const std::size_t count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8) {
        return std::nullopt;
    }
    // Short forms repeat each digit: "#F80" is "#FF8800".
    const std::size_t width = count <= 4 ? 1 : 2;
    // Alpha starts at 255, so the forms with 3 or 6 digits come out opaque.
    unsigned channels[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i * width < count; ++i) {
        unsigned value = 0;
        for (std::size_t j = 0; j < width; ++j) {
            const int digit = Engine::HexDigitValue(digits[i * width + j]);
            if (digit < 0) {
                return std::nullopt;
            }
            // The first digit is the high one: "8C" gives 8 * 16 + 12 = 140.
            value = value * 16 + static_cast<unsigned>(digit);
        }
        // Multiplying by 17 repeats a hex digit: 8 becomes 136, which is 0x88, and 15 becomes 255.
        channels[i] = width == 1 ? value * 17 : value;
    }
    return Engine::Color{Channel(channels[0]), Channel(channels[1]), Channel(channels[2]),
                         Channel(channels[3])};
}

}  // namespace

std::optional<bool> DVarParsing::ParseBool(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (Engine::EqualsIgnoringCase(trimmed, "true")) {
        return true;
    }
    if (Engine::EqualsIgnoringCase(trimmed, "false")) {
        return false;
    }
    return std::nullopt;
}

std::optional<int> DVarParsing::ParseInt(std::string_view text) {
    std::string_view trimmed = Trim(text);
    // from_chars takes a minus sign but no plus sign.
    if (!trimmed.empty() && trimmed.front() == '+') {
        trimmed.remove_prefix(1);
        // Without this test "+-5" would lose its plus sign and be read as -5.
        if (!trimmed.empty() && trimmed.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [stop, failure] = std::from_chars(trimmed.data(), end, value);
    // Stopping before the end refuses "12px" and "3.5", and the error code refuses numbers out of
    // range such as "2147483648".
    if (trimmed.empty() || failure != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> DVarParsing::ParseFloat(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (!IsDecimalNumber(trimmed)) {
        return std::nullopt;
    }
    // strtof needs a terminated text; the application never changes the C locale, so "." it is.
    const std::string terminated(trimmed);
    const float value = std::strtof(terminated.c_str(), nullptr);
    // A well-formed text can still overflow: "1e50" becomes infinity and counts as unreadable.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<Engine::Color> DVarParsing::ParseColor(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    // After "#" only hex digits are tried; a bad one gives nothing instead of falling through to
    // the names.
    if (!trimmed.empty() && trimmed.front() == '#') {
        return ParseHexColor(trimmed.substr(1));
    }
    for (const NamedColor& named : namedColors) {
        if (Engine::EqualsIgnoringCase(trimmed, named.name)) {
            // For "orange", 0xFFA500, the channels are 255, 165 and 0, giving about 1.0, 0.647 and
            // 0.0.
            return Engine::Color{Channel((named.rgb >> 16) & 0xFF),
                                 Channel((named.rgb >> 8) & 0xFF), Channel(named.rgb & 0xFF), 1.0f};
        }
    }
    return std::nullopt;
}

std::string DVarParsing::FormatFloat(float value) {
    char text[32];
    // Tries more significant digits until the text reads back equal: 0.1f stops at one digit with
    // "0.1". Nine digits are enough for every finite float, so the loop needs no further step.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

std::string DVarParsing::FormatColor(const Engine::Color& value) {
    return value.ToHex();
}

}  // namespace Dvar
