#pragma once
// An input source driven by code: tests and the headless robot queue the events of the next
// frame, and the next Poll applies them in order. Held buttons, keys and fingers carry over.
//
//     input.MoveTo(100, 200);
//     input.Press(0);
//     input.Release(0);   // down and up in the same frame: a click
//     world.RunFrame(0.016);
//     input.Type("dealer@example.com");   // into the selected text field
//     input.clipboard.SetText("pasted");  // what Ctrl+V pastes

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"
#include "platform/input/Key.h"
#include "platform/input/MemoryClipboard.h"

namespace Engine {

class ScriptedInput : public InputSource {
public:
    void MoveTo(float x, float y);
    void Press(int button);
    void Release(int button);
    void Wheel(float dx, float dy);
    // A key of a US layout: it types the character it is named after.
    void KeyDown(Key key);
    // A key of another layout: the one where a US layout has `key` types `typed`. AZERTY's "z"
    // is KeyDown(Key::W, Key::Z), QWERTZ's KeyDown(Key::Y, Key::Z).
    void KeyDown(Key key, Key typed);
    // Also lets go of the character its KeyDown typed.
    void KeyUp(Key key);
    // An auto-repeat of a held key, as a desktop sends while the key stays down; it types what
    // its KeyDown typed.
    void RepeatKey(Key key);
    // Characters typed (UTF-8), as a keyboard's text input delivers them: no key goes down.
    // Text with a control character (a line break, a tab) is refused; those are keys.
    void Type(std::string_view text);
    void TouchBegin(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchEnd(int fingerId, glm::vec2 position);
    // The system took the finger away (an incoming call, say); button 0 still goes up.
    void TouchCancel(int fingerId);
    void SetDpi(float dotsPerInch);
    void SetScreenSize(int width, int height);

    void Poll(InputState& state, double deltaSeconds) override;
    [[nodiscard]] Clipboard* GetClipboard() override { return &clipboard; }

    // Events waiting for the next Poll.
    [[nodiscard]] std::size_t GetPendingCount() const { return pending.size(); }

    // Tests and the robot put the text to paste here.
    MemoryClipboard clipboard;

private:
    [[nodiscard]] static bool IsButton(int button, const char* method);
    [[nodiscard]] bool IsFingerDown(int fingerId) const;
    [[nodiscard]] bool CheckFingerDown(int fingerId, const char* method) const;
    void SetFingerUp(int fingerId);
    // What the held `key` types: `typed` unless it is held already.
    Key HoldKey(Key key, Key typed);

    std::vector<InputEvent> pending;
    // Fingers down once the queued events are applied, so that misordered touches are reported
    // where they are queued.
    std::vector<int> fingersDown;
    // What each held key types, for its KeyUp.
    std::array<std::optional<Key>, kKeyCount> typedByHeldKey{};
};

}  // namespace Engine
