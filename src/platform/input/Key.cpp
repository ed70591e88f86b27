/*
 * Translates between keys, the names scripts use for them and the characters they type. KeyName
 * indexes a table by enum value, and KeyFromName searches the same table and turns the index it
 * finds back into a Key. KeyFromCharacter needs no table: it adds the character's distance from
 * 'a' or '0' to the first letter or digit key, so the letters and the digits must each stay in
 * unbroken order in the enum.
 */
#include "platform/input/Key.h"

#include <array>

namespace Engine {
namespace {

// In enum order, so a key's name is found by its index.
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
    "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "LeftCommand", "RightCommand",
    "Escape", "Enter", "Tab", "Space", "Backspace", "Delete", "Insert", "Home", "End", "PageUp",
    "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Plus", "Minus",
};
// clang-format on
static_assert(kKeyNames.back() == "Minus", "every Key needs its name, in enum order");

constexpr char LowerAscii(char c) {
    // Capitals alone change, whatever the locale: 'Q' is 'A' + 16 and becomes 'a' + 16. Bytes of
    // longer UTF-8 characters pass through as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A negative value wraps to a huge index, so it ends at "Unknown" too.
    return index < kKeyNames.size() ? kKeyNames[index] : std::string_view("Unknown");
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (EqualIgnoringCase(kKeyNames[i], name)) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

std::optional<Key> KeyFromCharacter(std::string_view typed) {
    // The size counts bytes, so a character outside ASCII, two or more bytes in UTF-8, yields no
    // key.
    if (typed.size() != 1) {
        return std::nullopt;
    }
    const char c = LowerAscii(typed.front());
    if (c >= 'a' && c <= 'z') {
        // "D" is lowered to 'd', 3 past 'a', and Key::A + 3 is Key::D.
        return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    }
    if (c >= '0' && c <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    }
    switch (c) {
        case '+':
        case '=':
            return Key::Plus;
        case '-':
            return Key::Minus;
        default:
            return std::nullopt;
    }
}

}  // namespace Engine
