#pragma once
// What GLFW's callbacks report between two frames, as the engine's input events, kept until
// the window's next poll: one reading of buttons, wheel, keys (in their place and as typed on
// the user's layout), characters and focus for the desktop window and the page's canvas.

#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

struct GLFWwindow;

namespace Engine {

class InputState;

class GlfwEventQueue {
public:
    // Window coordinates (origin top left) to input pixels (origin bottom left).
    using ToPixels = std::function<glm::vec2(double x, double y)>;

    // Takes `window`'s callbacks and its user pointer; the window goes before the queue.
    GlfwEventQueue(GLFWwindow* window, ToPixels toPixels);
    GlfwEventQueue(const GlfwEventQueue&) = delete;
    GlfwEventQueue& operator=(const GlfwEventQueue&) = delete;

    // The pointer at window coordinates; `first` puts it before what is queued.
    void Move(double x, double y, bool first = false);
    void Button(int button, int action);
    void Scroll(double dx, double dy);
    // GLFW's key callback.
    void KeyAction(int key, int scancode, int action);
    void Character(unsigned int codepoint);
    void Focus(int focused);
    // Anything else the window reads itself (touches).
    void Push(InputEvent event) { pending.push_back(std::move(event)); }

    // Replays the queue on `state` and empties it.
    void ApplyTo(InputState& state);

private:
    [[nodiscard]] static GlfwEventQueue& Of(GLFWwindow* window);

    GLFWwindow* window;
    ToPixels toPixels;
    std::vector<InputEvent> pending;
    // What each held key (by scancode) typed when it went down, so its release lets go of the
    // same character even if the layout changed meanwhile.
    std::unordered_map<int, Key> typedByHeldKey;
};

}  // namespace Engine
