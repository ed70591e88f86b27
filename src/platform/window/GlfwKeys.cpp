/*
 * Maps a GLFW key to the engine's Key in two ways: by its place on the keyboard and by the
 * character the current layout gives it. The place mapping handles runs of consecutive codes by
 * offset and the remaining keys in a switch. The layout mapping asks GLFW for the key's name first
 * and falls back on the place mapping when that leads to no key.
 */
#include "platform/window/GlfwKeys.h"

#include <GLFW/glfw3.h>

namespace Engine {
namespace {

// Relies on Key listing its letters, digits and function keys without gaps and in GLFW's order;
// reordering that enum would silently remap keys. GLFW_KEY_C is two codes after GLFW_KEY_A, so it
// becomes the value two after Key::A.
Key Offset(Key first, int steps) {
    return static_cast<Key>(static_cast<int>(first) + steps);
}

}  // namespace

std::optional<Key> KeyFromGlfw(int glfwKey, bool hasCommandKeys) {
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) {
        return Offset(Key::A, glfwKey - GLFW_KEY_A);
    }
    if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) {
        return Offset(Key::Digit0, glfwKey - GLFW_KEY_0);
    }
    // The keypad's digits type the same digits.
    if (glfwKey >= GLFW_KEY_KP_0 && glfwKey <= GLFW_KEY_KP_9) {
        return Offset(Key::Digit0, glfwKey - GLFW_KEY_KP_0);
    }
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) {
        return Offset(Key::F1, glfwKey - GLFW_KEY_F1);
    }
    switch (glfwKey) {
        case GLFW_KEY_LEFT_SHIFT:
            return Key::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT:
            return Key::RightShift;
        case GLFW_KEY_LEFT_CONTROL:
            return Key::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL:
            return Key::RightControl;
        case GLFW_KEY_LEFT_ALT:
            return Key::LeftAlt;
        case GLFW_KEY_RIGHT_ALT:
            return Key::RightAlt;
        case GLFW_KEY_LEFT_SUPER:
            // The explicit optional gives both branches one type; a bare Key and std::nullopt have
            // none in common.
            return hasCommandKeys ? std::optional<Key>(Key::LeftCommand) : std::nullopt;
        case GLFW_KEY_RIGHT_SUPER:
            return hasCommandKeys ? std::optional<Key>(Key::RightCommand) : std::nullopt;
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return Key::Enter;
        case GLFW_KEY_TAB:
            return Key::Tab;
        case GLFW_KEY_SPACE:
            return Key::Space;
        case GLFW_KEY_BACKSPACE:
            return Key::Backspace;
        case GLFW_KEY_DELETE:
            return Key::Delete;
        case GLFW_KEY_INSERT:
            return Key::Insert;
        case GLFW_KEY_HOME:
            return Key::Home;
        case GLFW_KEY_END:
            return Key::End;
        case GLFW_KEY_PAGE_UP:
            return Key::PageUp;
        case GLFW_KEY_PAGE_DOWN:
            return Key::PageDown;
        case GLFW_KEY_UP:
            return Key::UpArrow;
        case GLFW_KEY_DOWN:
            return Key::DownArrow;
        case GLFW_KEY_LEFT:
            return Key::LeftArrow;
        case GLFW_KEY_RIGHT:
            return Key::RightArrow;
        // '+' shares its key with '=' on most layouts.
        case GLFW_KEY_EQUAL:
        // Callers cannot tell the keypad's key from the main one, here as with Enter, Minus and
        // the digits.
        case GLFW_KEY_KP_ADD:
            return Key::Plus;
        case GLFW_KEY_MINUS:
        case GLFW_KEY_KP_SUBTRACT:
            return Key::Minus;
        default:
            return std::nullopt;
    }
}

std::optional<Key> LayoutKeyFromGlfw(int glfwKey, int scancode) {
    // GLFW looks at the scancode only when the key is GLFW_KEY_UNKNOWN, so a key without a code
    // can still be named by what it types. Keys that print nothing, such as the arrows, give null.
    if (const char* typed = glfwGetKeyName(glfwKey, scancode)) {
        if (const std::optional<Key> key = KeyFromCharacter(typed)) {
            return key;
        }
    }
    return KeyFromGlfw(glfwKey);
}

}  // namespace Engine
