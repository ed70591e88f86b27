#pragma once
// Where a frame's input comes from: the window, or a script for tests and the headless robot.

namespace Engine {

class Clipboard;
class InputState;

class InputSource {
public:
    virtual ~InputSource() = default;

    // Called once per frame, at its start: clears the per-frame flags of `state` (through
    // InputState::BeginFrame) and applies the events of this frame in the order they happened.
    virtual void Poll(InputState& state, double deltaSeconds) = 0;
    // The clipboard text fields paste from; none when the source has none.
    [[nodiscard]] virtual Clipboard* GetClipboard() { return nullptr; }
};

}  // namespace Engine
