#pragma once
// One step of typing during a frame, as a text field replays it: characters typed, or a key
// that went down or repeated while held (Backspace and the arrows repeat like the characters).

#include <string>

#include "platform/input/Key.h"

namespace Engine {

struct Keystroke {
    // UTF-8; empty for a key.
    std::string text;
    // By the character it types on the user's layout (InputState::GetLayoutKey), so that Ctrl+V
    // is the key that types "v"; editing keys type none and are their own.
    Key key = Key::A;
    // Control or Command was held: the key is a shortcut (Ctrl+V), not editing.
    bool shortcut = false;

    [[nodiscard]] bool IsText() const { return !text.empty(); }
};

}  // namespace Engine
