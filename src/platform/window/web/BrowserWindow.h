#pragma once
// The page's canvas as the window: WebGL 2 through emscripten's GLFW, whose mouse, wheel, key
// and character events feed the frame's input; fingers on a touch screen arrive as touches
// (two fingers pan and pinch the camera). The canvas follows its size on the page, in device
// pixels.

#include <memory>
#include <string>
#include <string_view>

#include "platform/input/Clipboard.h"
#include "platform/window/GlfwEventQueue.h"
#include "platform/window/Window.h"

struct GLFWwindow;
struct EmscriptenTouchEvent;

namespace Engine {

class GlRenderer;

class BrowserWindow final : public Window, public Clipboard {
public:
    [[nodiscard]] static OpenResult Open(const WindowOptions& options);

    ~BrowserWindow() override;
    BrowserWindow(const BrowserWindow&) = delete;
    BrowserWindow& operator=(const BrowserWindow&) = delete;

    void Poll(InputState& state, double deltaSeconds) override;
    [[nodiscard]] Clipboard* GetClipboard() override { return this; }
    [[nodiscard]] std::string GetText() const override;
    void SetText(std::string_view text) override;
    [[nodiscard]] Renderer& GetRenderer() override;
    // A page is closed by the browser, never by the application's loop.
    [[nodiscard]] bool ShouldClose() const override { return false; }
    void Present() override;
    [[nodiscard]] glm::ivec2 GetFramebufferSize() const override;

private:
    explicit BrowserWindow(GLFWwindow* handle);

    static int OnTouch(int type, const EmscriptenTouchEvent* event, void* window);
    // Canvas pixels (origin top left) to input pixels (origin bottom left).
    [[nodiscard]] glm::vec2 ToPixels(double x, double y) const;
    // The canvas takes the size it has on the page, in device pixels.
    void FitCanvas();

    GLFWwindow* handle;
    std::unique_ptr<GlRenderer> renderer;
    GlfwEventQueue events;
    std::string clipboard;
};

}  // namespace Engine
