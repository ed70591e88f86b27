#pragma once
// A desktop window with a GLES 3.0 context: the window's input feeds the world like any other
// input source, and the window's renderer draws the cameras that have no target onto it.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/input/InputSource.h"

namespace Engine {

class Renderer;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Korvan Configurator";
    // Wait for the display's refresh between frames.
    bool vsync = true;
};

class Window : public InputSource {
public:
    struct OpenResult;

    // Opens the window, or says why not (no display, no GLES 3.0 context).
    [[nodiscard]] static OpenResult Open(const WindowOptions& options);
    // A display to open a window on exists (an X11 or Wayland session).
    [[nodiscard]] static bool IsDisplayAvailable();

    ~Window() override = default;

    // The renderer drawing onto this window; it lives as long as the window.
    [[nodiscard]] virtual Renderer& GetRenderer() = 0;
    // The user asked to close the window.
    [[nodiscard]] virtual bool ShouldClose() const = 0;
    // Shows the frame drawn since the last call.
    virtual void Present() = 0;
    // The drawable size in pixels (it differs from the window size on high-density screens).
    [[nodiscard]] virtual glm::ivec2 GetFramebufferSize() const = 0;
};

struct Window::OpenResult {
    std::unique_ptr<Window> window;
    std::string error;

    explicit operator bool() const { return window != nullptr; }
};

}  // namespace Engine
