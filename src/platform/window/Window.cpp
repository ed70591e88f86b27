/*
 * Opens the desktop window through GlfwWindow, after checking the environment for an X11 or
 * Wayland display so that a session without one gets a plain error before GLFW is started.
 */
#include "platform/window/Window.h"

#include <cstdlib>

#include "platform/window/GlfwWindow.h"

namespace Engine {
namespace {

// A variable set to an empty string counts as not set.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool Window::IsDisplayAvailable() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

Window::OpenResult Window::Open(const WindowOptions& options) {
    if (!IsDisplayAvailable()) {
        OpenResult result;
        result.error =
            "Window::Open(): there is no display to open a window on (neither DISPLAY nor "
            "WAYLAND_DISPLAY is set); run headless instead";
        return result;
    }
    return GlfwWindow::Open(options);
}

}  // namespace Engine
