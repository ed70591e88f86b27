/*
 * Runs the engine's window on the page's canvas. Mouse, wheel, key and text events come through
 * GLFW's callbacks and touches straight from the canvas, and both kinds wait in one event queue.
 * Poll first fits the canvas to its size on the page, then reports that size and replays the
 * queue. Open creates the GL context before the window object and the renderer, and the destructor
 * takes them down in the opposite order.
 */
#include "platform/window/web/BrowserWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "platform/input/InputState.h"
#include "platform/render/gl/GlRenderer.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

// clang-format off
// GLFW's port turns touches into mouse buttons; the window reads the fingers itself.
EM_JS(void, korvan_window_take_touches, (), {
    const canvas = Module["canvas"];
    canvas.removeEventListener("touchmove", GLFW.onMousemove, true);
    canvas.removeEventListener("touchstart", GLFW.onMouseButtonDown, true);
    canvas.removeEventListener("touchcancel", GLFW.onMouseButtonUp, true);
    canvas.removeEventListener("touchend", GLFW.onMouseButtonUp, true);
});
// clang-format on

namespace Engine {
namespace {

// Sizes and touches are read from this element, so it has to be the canvas GLFW draws on, or
// positions and pixels would not agree.
constexpr const char* kCanvas = "#canvas";
// A CSS pixel is 1/96 inch.
constexpr float kCssDpi = 96.0f;

}  // namespace

// The static functions of Window are defined here for the page and separately for the desktop, so
// a program can link only one of the two.
Window::OpenResult Window::Open(const WindowOptions& options) {
    return BrowserWindow::Open(options);
}

bool Window::IsDisplayAvailable() {
    return true;
}

Window::OpenResult BrowserWindow::Open(const WindowOptions& options) {
    OpenResult result;
    if (glfwInit() != GLFW_TRUE) {
        result.error = "Window::Open(): GLFW does not start on the page";
        return result;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    // WebGL 2 is the browser's counterpart of OpenGL ES 3.0.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_SAMPLES, 0);
    GLFWwindow* handle =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (handle == nullptr) {
        result.error = "Window::Open(): the page's canvas gives no WebGL 2 context";
        return result;
    }
    glfwMakeContextCurrent(handle);
    // The window object owns the handle from here on: an error return below destroys it, which
    // also destroys the GLFW window and stops GLFW.
    auto window = std::unique_ptr<BrowserWindow>(new BrowserWindow(handle));
    window->FitCanvas();
    GlRenderer::CreateResult created = GlRenderer::CreateOnCurrentContext(
        [] { return emscripten_webgl_get_current_context() != 0; });
    if (!created) {
        result.error = "Window::Open(): " + created.error;
        return result;
    }
    window->renderer = std::move(created.renderer);
    result.window = std::move(window);
    return result;
}

// The queue's lambda and the touch callbacks keep this pointer, so the object must not move; it
// lives on the heap and cannot be copied.
BrowserWindow::BrowserWindow(GLFWwindow* handle_)
    : handle(handle_), events(handle, [this](double x, double y) { return ToPixels(x, y); }) {
    korvan_window_take_touches();
    emscripten_set_touchstart_callback(kCanvas, this, true, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, true, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, true, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, OnTouch);
}

BrowserWindow::~BrowserWindow() {
    // The callbacks hold a pointer to this window, so they go first. The renderer is reset by hand
    // because members are destroyed only after this body, when its context would be gone.
    emscripten_set_touchstart_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, true, nullptr);
    renderer.reset();
    glfwDestroyWindow(handle);
    glfwTerminate();
}

int BrowserWindow::OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    BrowserWindow& window = *static_cast<BrowserWindow*>(data);
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const glm::ivec2 size = window.GetFramebufferSize();
    // Touches come in CSS pixels, while ToPixels takes canvas pixels. On a canvas 800 by 600 on
    // the page with 1600 by 1200 pixels, a touch at (100, 50) scales to (200, 100), and the flip
    // in ToPixels makes it (200, 1100). An unknown page size leaves the scale at 1.
    const double scaleX = cssWidth > 0 ? size.x / cssWidth : 1;
    const double scaleY = cssHeight > 0 ? size.y / cssHeight : 1;
    const InputEvent::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? InputEvent::Kind::TouchBegin
                                  : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? InputEvent::Kind::TouchMove
                                  : type == EMSCRIPTEN_EVENT_TOUCHEND
                                      ? InputEvent::Kind::TouchEnd
                                      : InputEvent::Kind::TouchCancel;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // The event also lists fingers that did nothing new; passing those on would begin or end
        // touches that did not change.
        if (!point.isChanged) {
            continue;
        }
        const glm::vec2 at = window.ToPixels(static_cast<double>(point.targetX) * scaleX,
                                             static_cast<double>(point.targetY) * scaleY);
        // The browser keeps a finger's identifier from its start to its end, which ties the events
        // of one touch together.
        window.events.Push({kind, static_cast<int>(point.identifier), Key::A, at, {}});
    }
    // Taken here: no page scroll or zoom, and no mouse events made up from the fingers.
    return 1;
}

glm::vec2 BrowserWindow::ToPixels(double x, double y) const {
    const glm::ivec2 size = GetFramebufferSize();
    return {static_cast<float>(x), static_cast<float>(size.y - y)};
}

void BrowserWindow::FitCanvas() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    // Adding 0.5 before the cast rounds to the nearest pixel: 333 CSS pixels at a ratio of 1.5 are
    // 499.5 and become 500.
    const int width = static_cast<int>(cssWidth * ratio + 0.5);
    const int height = static_cast<int>(cssHeight * ratio + 0.5);
    const glm::ivec2 size = GetFramebufferSize();
    // Setting a canvas's size clears it even when the size is the same, so this happens only on a
    // change. A canvas without a size on the page, such as a hidden one, keeps its last pixels.
    if (width > 0 && height > 0 && (width != size.x || height != size.y)) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
    }
}

void BrowserWindow::Poll(InputState& state, double deltaSeconds) {
    state.BeginFrame(deltaSeconds);
    // Comes before the size is reported, so the input state and this frame's drawing use the same
    // dimensions. GLFW is not polled here, as the browser runs the callbacks between frames.
    FitCanvas();
    state.SetScreenSize(GetFramebufferSize());
    state.SetDpi(kCssDpi * static_cast<float>(emscripten_get_device_pixel_ratio()));
    events.ApplyTo(state);
}

std::string BrowserWindow::GetText() const {
    // The page's clipboard answers only asynchronously and only to a user's gesture; what was
    // copied inside the configurator pastes inside it.
    return clipboard;
}

void BrowserWindow::SetText(std::string_view text) {
    clipboard = std::string(text);
}

Renderer& BrowserWindow::GetRenderer() {
    return *renderer;
}

void BrowserWindow::Present() {
    // The browser shows the canvas when the frame's callback returns.
    const glm::ivec2 size = GetFramebufferSize();
    renderer->PresentScreen(size.x, size.y);
}

// The canvas element's own pixel count, the one FitCanvas sets, not its CSS size. It is read anew
// on each call, so no stale copy survives a resize.
glm::ivec2 BrowserWindow::GetFramebufferSize() const {
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    return {width, height};
}

}  // namespace Engine
