#pragma once
// The engine's keys for a GLFW key: where it sits (GLFW's key codes name the places of a US
// layout) and what it types on the user's current layout. Keys the engine has no name for map to
// none.

#include <optional>

#include "platform/input/Key.h"

namespace Engine {

// The Super keys are Command keys only where the platform has them.
[[nodiscard]] std::optional<Key> KeyFromGlfw(int glfwKey,
                                             bool hasCommandKeys = kPlatformHasCommandKeys);
// The key named after the character the key types without modifiers on the current layout; a key
// that types none the engine names (Delete, a dead key, a letter of another script) counts as
// the key in its place. Needs GLFW started.
[[nodiscard]] std::optional<Key> LayoutKeyFromGlfw(int glfwKey, int scancode);

}  // namespace Engine
