#pragma once
// The desktop window on GLFW: an OpenGL ES 3.0 context through EGL, the GL renderer drawing on
// it, GLFW's events turned into the frame's input (positions in framebuffer pixels, origin
// bottom left, like every other input source; typed characters as text) and the system clipboard.

#include <memory>
#include <string>
#include <string_view>

#include "platform/input/Clipboard.h"
#include "platform/window/GlfwEventQueue.h"
#include "platform/window/Window.h"

struct GLFWwindow;

namespace Engine {

class GlRenderer;

class GlfwWindow final : public Window, public Clipboard {
public:
    [[nodiscard]] static OpenResult Open(const WindowOptions& options);

    ~GlfwWindow() override;
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    void Poll(InputState& state, double deltaSeconds) override;
    [[nodiscard]] Clipboard* GetClipboard() override { return this; }
    [[nodiscard]] std::string GetText() const override;
    void SetText(std::string_view text) override;
    [[nodiscard]] Renderer& GetRenderer() override;
    [[nodiscard]] bool ShouldClose() const override;
    void Present() override;
    [[nodiscard]] glm::ivec2 GetFramebufferSize() const override;

private:
    explicit GlfwWindow(GLFWwindow* handle);

    // Window coordinates (origin top left) to framebuffer pixels (origin bottom left).
    [[nodiscard]] glm::vec2 ToPixels(double x, double y) const;
    [[nodiscard]] float MeasureDpi() const;

    GLFWwindow* handle;
    std::unique_ptr<GlRenderer> renderer;
    GlfwEventQueue events;
    bool pointerKnown = false;
};

}  // namespace Engine
