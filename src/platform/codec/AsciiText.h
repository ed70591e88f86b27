#pragma once
// Small ASCII-only text helpers shared by parsers and identity checks: hexadecimal digits,
// case-insensitive comparison (identities and keywords are ASCII; other characters compare as
// they are) and splitting at a separator.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// 0..15 for 0-9, a-f and A-F; -1 for any other character.
[[nodiscard]] constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

[[nodiscard]] constexpr char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

[[nodiscard]] inline std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = ToLowerAscii(c);
    return lower;
}

[[nodiscard]] constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i]))
            return false;
    }
    return true;
}

// Every piece of `text` between separators, in order, empty ones included ("a||b" gives "a",
// "" and "b"; an empty text gives one empty piece). The pieces view `text`.
[[nodiscard]] inline std::vector<std::string_view> SplitText(std::string_view text,
                                                             char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return pieces;
        text.remove_prefix(at + 1);
    }
}

}  // namespace Engine
