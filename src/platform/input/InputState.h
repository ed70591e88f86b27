#pragma once
// What the input devices reported for one frame: pointer buttons, pointer, wheel, touches, keys,
// typing, screen size and density. A source fills it at the start of the frame; the rest only reads
// it. Positions are pixels with the origin at the bottom-left of the screen, y up.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Key.h"
#include "platform/input/Keystroke.h"
#include "platform/input/Touch.h"

namespace Engine {

// One frame's input: queries for everything that reads it, operations for the source that fills it.
class InputState {
public:
    // 0 primary (left, or the first finger), 1 secondary (right), 2 middle.
    static constexpr int kButtonCount = 3;

    [[nodiscard]] bool GetMouseButton(int button) const { return Button(button).held; }
    [[nodiscard]] bool GetMouseButtonDown(int button) const { return Button(button).down; }
    [[nodiscard]] bool GetMouseButtonUp(int button) const { return Button(button).up; }
    [[nodiscard]] bool GetKey(Key key) const { return KeyFlags(key).held; }
    [[nodiscard]] bool GetKeyDown(Key key) const { return KeyFlags(key).down; }
    [[nodiscard]] bool GetKeyUp(Key key) const { return KeyFlags(key).up; }
    // The same by the character a key types on the user's keyboard layout, for shortcuts named
    // after a letter: GetLayoutKeyDown(Key::Z) is the key that types "z", which AZERTY puts where
    // the queries above see W and QWERTZ where they see Y. A key that types no character the
    // engine names (Delete, Shift) is its own layout key.
    [[nodiscard]] bool GetLayoutKey(Key key) const { return LayoutKeyFlags(key).held; }
    [[nodiscard]] bool GetLayoutKeyDown(Key key) const { return LayoutKeyFlags(key).down; }
    [[nodiscard]] bool GetLayoutKeyUp(Key key) const { return LayoutKeyFlags(key).up; }

    // This frame's typing in the order it happened: the characters typed and every press and
    // auto-repeat of a key, named as GetLayoutKey names it, for text fields. GetTypedText is the
    // characters alone.
    [[nodiscard]] const std::vector<Keystroke>& GetKeystrokes() const { return keystrokes; }
    [[nodiscard]] const std::string& GetTypedText() const { return typedText; }

    [[nodiscard]] glm::vec2 GetPointerPosition() const { return pointerPosition; }
    // Pointer movement during this frame.
    [[nodiscard]] glm::vec2 GetPointerDelta() const { return pointerDelta; }
    [[nodiscard]] glm::vec2 GetWheelDelta() const { return wheelDelta; }

    // The fingers of this frame, in the order they touched down; a finger that lifted this
    // frame is still listed, as Ended or Canceled.
    [[nodiscard]] std::size_t GetTouchCount() const { return touches.size(); }
    [[nodiscard]] const Touch& GetTouch(std::size_t index) const;
    [[nodiscard]] const std::vector<Touch>& GetTouches() const { return touches; }

    // Dots per inch; 0 when the screen does not say.
    [[nodiscard]] float GetDpi() const { return dpi; }
    [[nodiscard]] glm::ivec2 GetScreenSize() const { return screenSize; }
    [[nodiscard]] double GetDeltaTime() const { return deltaTime; }

    // For input sources. BeginFrame clears everything that holds for one frame only; the held
    // buttons, keys and fingers carry over.
    void BeginFrame(double deltaSeconds);
    void PressButton(int button);
    void ReleaseButton(int button);
    void PressKey(Key key);
    void ReleaseKey(Key key);
    // The system repeats a held key: not another press. A key that is not held (it went down
    // while the window had no focus) is pressed.
    void RepeatKey(Key key);
    // The same by the character the key types; these make the frame's keystrokes.
    void PressLayoutKey(Key key);
    void ReleaseLayoutKey(Key key);
    void RepeatLayoutKey(Key key);
    // Characters typed, UTF-8.
    void TypeText(std::string_view text);
    void MovePointer(glm::vec2 position);
    void AddWheel(glm::vec2 delta);
    // The first finger of a gesture (one that touches down while no other is down) also drives
    // button 0 and the pointer. Each returns false, changing nothing, when the finger is already
    // down (BeginTouch) or not down (the others).
    bool BeginTouch(int fingerId, glm::vec2 position);
    bool MoveTouch(int fingerId, glm::vec2 position);
    bool EndTouch(int fingerId, glm::vec2 position);
    // The system took the finger away; it stays where it was last seen.
    bool CancelTouch(int fingerId);
    void SetDpi(float dotsPerInch) { dpi = dotsPerInch; }
    void SetScreenSize(glm::ivec2 size) { screenSize = size; }

private:
    struct Flags {
        bool down = false;
        bool up = false;
        bool held = false;
    };

    [[nodiscard]] const Flags& Button(int button) const;
    [[nodiscard]] const Flags& KeyFlags(Key key) const;
    [[nodiscard]] const Flags& LayoutKeyFlags(Key key) const;
    [[nodiscard]] Touch* FindActiveTouch(int fingerId);
    bool Lift(int fingerId, const glm::vec2* position, TouchPhase phase);
    [[nodiscard]] bool IsShortcutHeld() const;
    // False for a key already held.
    static bool Press(Flags& flags);
    static void Release(Flags& flags);

    std::array<Flags, kButtonCount> buttons{};
    std::array<Flags, kKeyCount> keys{};
    std::array<Flags, kKeyCount> layoutKeys{};
    glm::vec2 pointerPosition{0, 0};
    glm::vec2 pointerDelta{0, 0};
    glm::vec2 wheelDelta{0, 0};
    std::vector<Touch> touches;
    std::vector<Keystroke> keystrokes;
    std::string typedText;
    std::optional<int> primaryFinger;
    float dpi = 0;
    glm::ivec2 screenSize{0, 0};
    double deltaTime = 0;
};

}  // namespace Engine
