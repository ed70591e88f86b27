#include "platform/window/GlfwWindow.h"

#include <string>

#include "platform/input/InputState.h"
#include "platform/render/gl/GlRenderer.h"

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

GlfwWindow::GlfwWindow(GLFWwindow* handle_)
    : handle(handle_), events(handle, [this](double x, double y) { return ToPixels(x, y); }) {}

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
        events.Move(x, y, true);
    }
    events.ApplyTo(state);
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
