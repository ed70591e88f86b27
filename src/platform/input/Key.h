#pragma once
// Keyboard keys, independent of the window system, with the names the
// headless robot's scripts use ("Z", "LeftControl", "F5").

#include <optional>
#include <string_view>

namespace Engine {

// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    // The Command keys of macOS. Other platforms have none: their Super (Windows) key is no
    // Command key.
    LeftCommand, RightCommand,
    Escape, Enter, Tab, Space, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Plus, Minus,
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Minus) + 1;

// The key's name as scripts write it: the enum member's name.
[[nodiscard]] std::string_view KeyName(Key key);
// The key of a name, ignoring letter case; empty for an unknown name.
[[nodiscard]] std::optional<Key> KeyFromName(std::string_view name);
// The key named after the character a key types: a letter of either case, a digit, "-", and "+"
// or "=" (Plus, as they share a key); empty for any other text.
[[nodiscard]] std::optional<Key> KeyFromCharacter(std::string_view typed);

// Whether the platform's keyboards have Command keys; input sources of other platforms never
// report LeftCommand or RightCommand.
#ifdef __APPLE__
inline constexpr bool kPlatformHasCommandKeys = true;
#else
inline constexpr bool kPlatformHasCommandKeys = false;
#endif

}  // namespace Engine
