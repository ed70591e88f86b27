/*
 * Turns GLFW's window callbacks into input events and holds them in arrival order until ApplyTo
 * replays them on an InputState and empties the queue. The callbacks carry no state of their own:
 * they find the queue through the window's user pointer, so a window serves one queue at a time
 * and the queue must stay at its address while callbacks can arrive. A key action can queue two
 * events, one for the key's place and one for what it types, and typedByHeldKey ties later repeats
 * and the release of the second kind to the press.
 */
#include "platform/window/GlfwEventQueue.h"

#include <optional>
#include <string>

#include "platform/input/InputState.h"
#include "platform/input/Utf8.h"
#include "platform/window/GlfwKeys.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace Engine {

GlfwEventQueue::GlfwEventQueue(GLFWwindow* window_, ToPixels toPixels_)
    : window(window_), toPixels(std::move(toPixels_)) {
    glfwSetWindowUserPointer(window, this);
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) { Of(w).Move(x, y); });
    glfwSetMouseButtonCallback(
        window, [](GLFWwindow* w, int button, int action, int) { Of(w).Button(button, action); });
    glfwSetScrollCallback(window,
                          [](GLFWwindow* w, double dx, double dy) { Of(w).Scroll(dx, dy); });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int scancode, int action, int) {
        Of(w).KeyAction(key, scancode, action);
    });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int c) { Of(w).Character(c); });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) { Of(w).Focus(focused); });
}

GlfwEventQueue& GlfwEventQueue::Of(GLFWwindow* window) {
    return *static_cast<GlfwEventQueue*>(glfwGetWindowUserPointer(window));
}

void GlfwEventQueue::Move(double x, double y, bool first) {
    const InputEvent event{InputEvent::Kind::Move, 0, Key::A, toPixels(x, y), {}};
    if (first) {
        // Replayed ahead of presses already queued, so those find the pointer's position already
        // set.
        pending.insert(pending.begin(), event);
    } else {
        pending.push_back(event);
    }
}

void GlfwEventQueue::Button(int button, int action) {
    // GLFW numbers left, right and middle as the engine does; other buttons are not used.
    if (button < 0 || button >= InputState::kButtonCount) {
        return;
    }
    pending.push_back({action == GLFW_PRESS ? InputEvent::Kind::Press : InputEvent::Kind::Release,
                       button,
                       Key::A,
                       {0, 0},
                       {}});
}

void GlfwEventQueue::Scroll(double dx, double dy) {
    pending.push_back(
        {InputEvent::Kind::Wheel, 0, Key::A, {static_cast<float>(dx), static_cast<float>(dy)}, {}});
}

void GlfwEventQueue::KeyAction(int key, int scancode, int action) {
    // Auto-repeat is not a new press, but text fields repeat their editing keys with it.
    const bool down = action == GLFW_PRESS;
    const bool repeat = action == GLFW_REPEAT;
    // A key without a named place queues nothing here but may still queue a typed key below.
    if (const std::optional<Key> placed = KeyFromGlfw(key)) {
        pending.push_back({down     ? InputEvent::Kind::KeyDown
                           : repeat ? InputEvent::Kind::KeyRepeat
                                    : InputEvent::Kind::KeyUp,
                           0,
                           *placed,
                           {0, 0},
                           {}});
    }
    std::optional<Key> typed;
    // With a French layout, the key in the place of Q queues KeyDown for Q and LayoutKeyDown for
    // A. If the layout turns to US before the release, the stored entry still gives LayoutKeyUp
    // for A, where a fresh lookup would give Q and leave A down.
    const auto held = typedByHeldKey.find(scancode);
    if (repeat && held != typedByHeldKey.end()) {
        typed = held->second;
    } else if (down || repeat) {
        // A repeat of a key not held (it went down before the window had the focus) presses it.
        typed = LayoutKeyFromGlfw(key, scancode);
        if (typed) {
            typedByHeldKey[scancode] = *typed;
        }
    } else if (held != typedByHeldKey.end()) {
        typed = held->second;
        typedByHeldKey.erase(held);
    }
    if (typed) {
        pending.push_back({down     ? InputEvent::Kind::LayoutKeyDown
                           : repeat ? InputEvent::Kind::LayoutKeyRepeat
                                    : InputEvent::Kind::LayoutKeyUp,
                           0,
                           *typed,
                           {0, 0},
                           {}});
    }
}

void GlfwEventQueue::Character(unsigned int codepoint) {
    // What arrives is text, repeats included; control characters are keys, not text.
    if (codepoint < 0x20 || codepoint == 0x7F) {
        return;
    }
    std::string text;
    AppendUtf8(text, static_cast<char32_t>(codepoint));
    pending.push_back({InputEvent::Kind::Text, 0, Key::A, {0, 0}, std::move(text)});
}

void GlfwEventQueue::Focus(int focused) {
    if (focused != GLFW_TRUE) {
        // ReleaseAll lets go of everything, so releases that arrive after this must not find old
        // entries.
        typedByHeldKey.clear();
        pending.push_back({InputEvent::Kind::ReleaseAll, 0, Key::A, {0, 0}, {}});
    }
}

void GlfwEventQueue::ApplyTo(InputState& state) {
    // Order matters: a press and release that both fall between two polls reach the state as two
    // events, not as a net result.
    for (const InputEvent& event : pending) {
        event.ApplyTo(state);
    }
    pending.clear();
}

}  // namespace Engine
