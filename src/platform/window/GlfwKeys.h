#pragma once
// The engine's key for a GLFW key code; keys the engine has no name for map to none.

#include <optional>

#include "platform/input/Key.h"

namespace Engine {

[[nodiscard]] std::optional<Key> KeyFromGlfw(int glfwKey);

}  // namespace Engine
