#include "platform/window/GlfwWindow.h"

#include <string>

#include "platform/input/InputState.h"
#include "platform/input/Utf8.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/window/GlfwKeys.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_EGL
#include <GLFW/glfw3native.h>

namespace Engine {
namespace {

// GLFW reports errors through a callback; the last one explains a failed call.
std::string lastError;
// GLFW is started with the first window and stopped with the last.
int openWindows = 0;

void RememberError(int code, const char* description) {
    lastError = std::string(description ? description : "unknown error") + " (GLFW error " +
                std::to_string(code) + ")";
}

std::string TakeError() {
    std::string error = lastError.empty() ? "no reason given" : lastError;
    lastError.clear();
    return error;
}

bool StartGlfw() {
    if (openWindows == 0) {
        glfwSetErrorCallback(RememberError);
        if (glfwInit() != GLFW_TRUE) {
            return false;
        }
    }
    ++openWindows;
    return true;
}

void StopGlfw() {
    if (--openWindows == 0) {
        glfwTerminate();
    }
}

// A screen that does not say how big it is counts as the desktop's usual 96 dpi.
constexpr float kDefaultDpi = 96.0f;

}  // namespace

Window::OpenResult GlfwWindow::Open(const WindowOptions& options) {
    OpenResult result;
    if (!StartGlfw()) {
        result.error = "Window::Open(): GLFW does not start: " + TakeError();
        return result;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // The renderer draws multisampled with depth off screen and copies the picture over, so the
    // window's own buffer needs neither.
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_SAMPLES, 0);
    GLFWwindow* handle =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (handle == nullptr) {
        result.error =
            "Window::Open(): no window with an OpenGL ES 3.0 context through EGL: " + TakeError();
        StopGlfw();
        return result;
    }
    glfwMakeContextCurrent(handle);
    glfwSwapInterval(options.vsync ? 1 : 0);
    auto window = std::unique_ptr<GlfwWindow>(new GlfwWindow(handle));
    GlRenderer::CreateResult created = GlRenderer::CreateOnCurrentContext([handle] {
        // A headless renderer of the same process may have made its own context current.
        if (eglGetCurrentContext() != glfwGetEGLContext(handle)) {
            glfwMakeContextCurrent(handle);
        }
        return eglGetCurrentContext() == glfwGetEGLContext(handle);
    });
    if (!created) {
        result.error = "Window::Open(): " + created.error;
        return result;
    }
    window->renderer = std::move(created.renderer);
    result.window = std::move(window);
    return result;
}

GlfwWindow::GlfwWindow(GLFWwindow* handle_) : handle(handle_) {
    glfwSetWindowUserPointer(handle, this);
    glfwSetCursorPosCallback(handle, OnCursor);
    glfwSetMouseButtonCallback(handle, OnButton);
    glfwSetScrollCallback(handle, OnScroll);
    glfwSetKeyCallback(handle, OnKey);
    glfwSetCharCallback(handle, OnCharacter);
    glfwSetWindowFocusCallback(handle, OnFocus);
}

GlfwWindow::~GlfwWindow() {
    // The renderer's GL names go while its context is still there.
    if (renderer) {
        glfwMakeContextCurrent(handle);
        renderer.reset();
    }
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(handle);
    StopGlfw();
}

GlfwWindow& GlfwWindow::Of(GLFWwindow* handle) {
    return *static_cast<GlfwWindow*>(glfwGetWindowUserPointer(handle));
}

void GlfwWindow::OnCursor(GLFWwindow* handle, double x, double y) {
    GlfwWindow& window = Of(handle);
    window.pending.push_back({InputEvent::Kind::Move, 0, Key::A, window.ToPixels(x, y), {}});
}

void GlfwWindow::OnButton(GLFWwindow* handle, int button, int action, int) {
    // GLFW numbers left, right and middle as the engine does; other buttons are not used.
    if (button < 0 || button >= InputState::kButtonCount) {
        return;
    }
    Of(handle).pending.push_back(
        {action == GLFW_PRESS ? InputEvent::Kind::Press : InputEvent::Kind::Release,
         button,
         Key::A,
         {0, 0},
         {}});
}

void GlfwWindow::OnScroll(GLFWwindow* handle, double dx, double dy) {
    Of(handle).pending.push_back(
        {InputEvent::Kind::Wheel, 0, Key::A, {static_cast<float>(dx), static_cast<float>(dy)}, {}});
}

void GlfwWindow::OnKey(GLFWwindow* handle, int key, int scancode, int action, int) {
    GlfwWindow& window = Of(handle);
    // Auto-repeat is not a new press, but text fields repeat their editing keys with it.
    const bool down = action == GLFW_PRESS;
    const bool repeat = action == GLFW_REPEAT;
    if (const std::optional<Key> placed = KeyFromGlfw(key)) {
        window.pending.push_back({down     ? InputEvent::Kind::KeyDown
                                  : repeat ? InputEvent::Kind::KeyRepeat
                                           : InputEvent::Kind::KeyUp,
                                  0,
                                  *placed,
                                  {0, 0},
                                  {}});
    }
    std::optional<Key> typed;
    const auto held = window.typedByHeldKey.find(scancode);
    if (repeat && held != window.typedByHeldKey.end()) {
        typed = held->second;
    } else if (down || repeat) {
        // A repeat of a key not held (it went down before the window had the focus) presses it.
        typed = LayoutKeyFromGlfw(key, scancode);
        if (typed) {
            window.typedByHeldKey[scancode] = *typed;
        }
    } else if (held != window.typedByHeldKey.end()) {
        typed = held->second;
        window.typedByHeldKey.erase(held);
    }
    if (typed) {
        window.pending.push_back({down     ? InputEvent::Kind::LayoutKeyDown
                                  : repeat ? InputEvent::Kind::LayoutKeyRepeat
                                           : InputEvent::Kind::LayoutKeyUp,
                                  0,
                                  *typed,
                                  {0, 0},
                                  {}});
    }
}

void GlfwWindow::OnCharacter(GLFWwindow* handle, unsigned int codepoint) {
    // GLFW leaves out the control characters; what arrives is text, repeats included.
    std::string text;
    AppendUtf8(text, static_cast<char32_t>(codepoint));
    Of(handle).pending.push_back({InputEvent::Kind::Text, 0, Key::A, {0, 0}, std::move(text)});
}

void GlfwWindow::OnFocus(GLFWwindow* handle, int focused) {
    if (focused != GLFW_TRUE) {
        GlfwWindow& window = Of(handle);
        window.typedByHeldKey.clear();
        window.pending.push_back({InputEvent::Kind::ReleaseAll, 0, Key::A, {0, 0}, {}});
    }
}

glm::vec2 GlfwWindow::ToPixels(double x, double y) const {
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetWindowSize(handle, &windowWidth, &windowHeight);
    const glm::ivec2 framebuffer = GetFramebufferSize();
    const double scaleX = windowWidth > 0 ? static_cast<double>(framebuffer.x) / windowWidth : 1;
    const double scaleY = windowHeight > 0 ? static_cast<double>(framebuffer.y) / windowHeight : 1;
    return {static_cast<float>(x * scaleX), static_cast<float>(framebuffer.y - y * scaleY)};
}

float GlfwWindow::MeasureDpi() const {
    float scaleX = 1;
    float scaleY = 1;
    glfwGetWindowContentScale(handle, &scaleX, &scaleY);
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    int widthMm = 0;
    int heightMm = 0;
    if (monitor) {
        glfwGetMonitorPhysicalSize(monitor, &widthMm, &heightMm);
    }
    if (mode != nullptr && widthMm > 0) {
        return static_cast<float>(mode->width) * 25.4f / static_cast<float>(widthMm);
    }
    return kDefaultDpi * scaleX;
}

void GlfwWindow::Poll(InputState& state, double deltaSeconds) {
    state.BeginFrame(deltaSeconds);
    glfwPollEvents();
    state.SetScreenSize(GetFramebufferSize());
    state.SetDpi(MeasureDpi());
    if (!pointerKnown) {
        // The pointer may rest over the window from the start, before any movement.
        pointerKnown = true;
        double x = 0;
        double y = 0;
        glfwGetCursorPos(handle, &x, &y);
        pending.insert(pending.begin(), {InputEvent::Kind::Move, 0, Key::A, ToPixels(x, y), {}});
    }
    for (const InputEvent& event : pending) {
        event.ApplyTo(state);
    }
    pending.clear();
}

std::string GlfwWindow::GetText() const {
    const char* text = glfwGetClipboardString(handle);
    if (text == nullptr) {
        // A clipboard without text is no failure to explain later.
        lastError.clear();
        return {};
    }
    return text;
}

void GlfwWindow::SetText(std::string_view text) {
    glfwSetClipboardString(handle, std::string(text).c_str());
}

Renderer& GlfwWindow::GetRenderer() {
    return *renderer;
}

bool GlfwWindow::ShouldClose() const {
    return glfwWindowShouldClose(handle) == GLFW_TRUE;
}

void GlfwWindow::Present() {
    const glm::ivec2 size = GetFramebufferSize();
    if (renderer->PresentScreen(size.x, size.y)) {
        glfwSwapBuffers(handle);
    }
}

glm::ivec2 GlfwWindow::GetFramebufferSize() const {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(handle, &width, &height);
    return {width, height};
}

}  // namespace Engine
