#pragma once
// One thing that happened to the input between two frames, as a source queues it: the window
// from its callbacks, the scripted source from its calls. Applying the queue at the start of a
// frame replays them in order on the input state.

#include <string>

#include <glm/vec2.hpp>

#include "platform/input/Key.h"

namespace Engine {

class InputState;

struct InputEvent {
    enum class Kind {
        Move,
        Press,
        Release,
        Wheel,
        KeyDown,
        KeyUp,
        // The system repeats a held key.
        KeyRepeat,
        // `key` is the character the key types on the user's layout (InputState::GetLayoutKey).
        LayoutKeyDown,
        LayoutKeyUp,
        LayoutKeyRepeat,
        // Characters typed, as the system's text input composes them from the keys.
        Text,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        SetDpi,
        SetScreenSize,
        // Lets go of every held button and key (the window lost the focus, so their releases
        // happen elsewhere).
        ReleaseAll
    };

    Kind kind = Kind::Move;
    // The button or the finger.
    int index = 0;
    Key key = Key::A;
    // Pointer or touch position, wheel delta, dpi (x) or screen size.
    glm::vec2 value{0, 0};
    // Text: the characters, UTF-8.
    std::string text;

    void ApplyTo(InputState& state) const;
};

}  // namespace Engine
