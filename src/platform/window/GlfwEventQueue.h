#pragma once
// What GLFW's callbacks report between two frames, as the engine's input events, kept until
// the window's next poll: one reading of buttons, wheel, keys (in their place and as typed on
// the user's layout), characters and focus for the desktop window and the page's canvas.

#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

namespace Engine {

class InputState;

class GlfwEventQueue {
public:
    // The pointer at `pixels` (origin bottom left); `first` puts it before what is queued.
    void Move(glm::vec2 pixels, bool first = false);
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
    std::vector<InputEvent> pending;
    // What each held key (by scancode) typed when it went down, so its release lets go of the
    // same character even if the layout changed meanwhile.
    std::unordered_map<int, Key> typedByHeldKey;
};

}  // namespace Engine
