/*
 * Keeps the input of one frame as flags, sums and lists that sources change through small
 * operations. BeginFrame must come first in a frame, since it wipes what lasts one frame only; the
 * events applied after it then build up the new values. Buttons, keys and layout keys share the
 * same Press and Release rules, and the first finger of a gesture is fed into button 0 and the
 * pointer as well, so code that reads only the mouse also follows touch.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/log/Log.h"

namespace Engine {
namespace {

bool IsLifted(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

}  // namespace

// An index past the end is a caller's error: it is logged and ends the program.
const Touch& InputState::GetTouch(std::size_t index) const {
    if (index >= touches.size()) {
        Log::Error("InputState::GetTouch(): index " + std::to_string(index) +
                   " is out of range; there are " + std::to_string(touches.size()) +
                   " touches this frame, check GetTouchCount() first");
        std::abort();
    }
    return touches[index];
}

void InputState::BeginFrame(double deltaSeconds) {
    deltaTime = deltaSeconds;
    for (Flags& flags : buttons) {
        flags.down = flags.up = false;
    }
    for (Flags& flags : keys) {
        flags.down = flags.up = false;
    }
    for (Flags& flags : layoutKeys) {
        flags.down = flags.up = false;
    }
    pointerDelta = {0, 0};
    wheelDelta = {0, 0};
    keystrokes.clear();
    typedText.clear();
    // Must precede the loop below, which would turn a lifted touch back into a Stationary one.
    touches.erase(std::remove_if(touches.begin(), touches.end(), IsLifted), touches.end());
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = {0, 0};
    }
}

void InputState::PressButton(int button) {
    if (button >= 0 && button < kButtonCount) {
        Press(buttons[static_cast<std::size_t>(button)]);
    }
}

void InputState::ReleaseButton(int button) {
    if (button >= 0 && button < kButtonCount) {
        Release(buttons[static_cast<std::size_t>(button)]);
    }
}

// Unlike a button number, the key is not range-checked: it indexes the table directly and must be
// below kKeyCount.
void InputState::PressKey(Key key) {
    Press(keys[static_cast<std::size_t>(key)]);
}

void InputState::ReleaseKey(Key key) {
    Release(keys[static_cast<std::size_t>(key)]);
}

void InputState::RepeatKey(Key key) {
    if (!GetKey(key)) {
        PressKey(key);
    }
}

void InputState::PressLayoutKey(Key key) {
    // Held before this key went down: Control itself is no shortcut.
    const bool shortcut = IsShortcutHeld();
    // A second key-down without a release adds no keystroke here; repeats are recorded by
    // RepeatLayoutKey.
    if (Press(layoutKeys[static_cast<std::size_t>(key)])) {
        keystrokes.push_back({{}, key, shortcut});
    }
}

void InputState::ReleaseLayoutKey(Key key) {
    Release(layoutKeys[static_cast<std::size_t>(key)]);
}

void InputState::RepeatLayoutKey(Key key) {
    if (!GetLayoutKey(key)) {
        PressLayoutKey(key);
        return;
    }
    keystrokes.push_back({{}, key, IsShortcutHeld()});
}

void InputState::TypeText(std::string_view text) {
    if (text.empty()) {
        return;
    }
    // The text "a", the text "b", a Delete press and the text "c" make three keystrokes ("ab",
    // Delete, "c"), while typedText is "abc".
    typedText += text;
    // The window reports one character at a time; a field inserts a run of them at once.
    if (!keystrokes.empty() && keystrokes.back().IsText()) {
        keystrokes.back().text += text;
    } else {
        keystrokes.push_back({std::string(text), Key::A, false});
    }
}

bool InputState::IsShortcutHeld() const {
    // Control and Command type no character, so they are their own layout keys.
    return GetLayoutKey(Key::LeftControl) || GetLayoutKey(Key::RightControl) ||
           GetLayoutKey(Key::LeftCommand) || GetLayoutKey(Key::RightCommand);
}

void InputState::MovePointer(glm::vec2 position) {
    // Summed over the frame: moving x from 10 to 14 and then to 11 gives 4 - 3 = 1.
    pointerDelta += position - pointerPosition;
    pointerPosition = position;
}

void InputState::AddWheel(glm::vec2 delta) {
    wheelDelta += delta;
}

bool InputState::BeginTouch(int fingerId, glm::vec2 position) {
    if (FindActiveTouch(fingerId) != nullptr) {
        return false;
    }
    // Taken before the new touch is added, which would make it false. An empty list counts as
    // true, and so does one holding only fingers lifted this frame, so a quick second tap starts a
    // new gesture.
    const bool firstOfGesture = std::all_of(touches.begin(), touches.end(), IsLifted);
    touches.push_back(Touch{fingerId, TouchPhase::Began, position, {0, 0}});
    if (firstOfGesture) {
        primaryFinger = fingerId;
        // The pointer appears where the finger lands; that jump is not a movement.
        pointerPosition = position;
        PressButton(0);
    }
    return true;
}

bool InputState::MoveTouch(int fingerId, glm::vec2 position) {
    Touch* touch = FindActiveTouch(fingerId);
    if (touch == nullptr) {
        return false;
    }
    touch->delta += position - touch->position;
    touch->position = position;
    // A finger that lands and moves within one frame stays Began, so readers do not miss its
    // start; its delta still holds the movement.
    if (touch->phase != TouchPhase::Began) {
        touch->phase = TouchPhase::Moved;
    }
    if (primaryFinger == fingerId) {
        MovePointer(position);
    }
    return true;
}

bool InputState::EndTouch(int fingerId, glm::vec2 position) {
    return Lift(fingerId, &position, TouchPhase::Ended);
}

bool InputState::CancelTouch(int fingerId) {
    return Lift(fingerId, nullptr, TouchPhase::Canceled);
}

// Common end of a touch. A null position leaves the finger where it was last seen; the entry stays
// listed until the next BeginFrame.
bool InputState::Lift(int fingerId, const glm::vec2* position, TouchPhase phase) {
    Touch* touch = FindActiveTouch(fingerId);
    if (touch == nullptr) {
        return false;
    }
    if (position != nullptr) {
        touch->delta += *position - touch->position;
        touch->position = *position;
    }
    touch->phase = phase;
    if (primaryFinger == fingerId) {
        MovePointer(touch->position);
        ReleaseButton(0);
        // A second finger still down is not promoted: the pointer follows touch again only after
        // every finger has lifted and a new one lands.
        primaryFinger.reset();
    }
    return true;
}

const InputState::Flags& InputState::Button(int button) const {
    // Static because a reference to it is returned; a button number such as 5 thus reads as not
    // held, down or up.
    static constexpr Flags kNeverPressed{};
    if (button < 0 || button >= kButtonCount) {
        return kNeverPressed;
    }
    return buttons[static_cast<std::size_t>(button)];
}

const InputState::Flags& InputState::KeyFlags(Key key) const {
    return keys[static_cast<std::size_t>(key)];
}

const InputState::Flags& InputState::LayoutKeyFlags(Key key) const {
    return layoutKeys[static_cast<std::size_t>(key)];
}

// A finger that lifts and lands again in one frame is listed twice; skipping the lifted entry
// finds the live one. The pointer holds only until `touches` changes.
Touch* InputState::FindActiveTouch(int fingerId) {
    for (Touch& touch : touches) {
        if (touch.fingerId == fingerId && !IsLifted(touch)) {
            return &touch;
        }
    }
    return nullptr;
}

bool InputState::Press(Flags& flags) {
    // A repeated press of a held key (auto-repeat) is not a new press.
    if (flags.held) {
        return false;
    }
    flags.down = true;
    flags.held = true;
    return true;
}

// A press and release in the same frame leave both down and up set with held false, so a quick
// click is still seen.
void InputState::Release(Flags& flags) {
    if (flags.held) {
        flags.up = true;
        flags.held = false;
    }
}

}  // namespace Engine
