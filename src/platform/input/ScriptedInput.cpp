/*
 * Queues input events as its methods are called and hands them to an InputState, in call order, at
 * the next Poll. A call with an argument that makes no sense is logged and queues nothing. Which
 * fingers are down and what each held key types are tracked at the call, ahead of the queue, so
 * several steps of one frame are checked against each other before any is applied. A key goes into
 * the queue twice: as the key pressed and as the key of the character it types.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/input/InputState.h"
#include "platform/input/Utf8.h"
#include "platform/log/Log.h"

namespace Engine {
namespace {

// "%g" keeps a message short: -1.5 reads "-1.5", where std::to_string would write "-1.500000". Its
// six significant digits, sign and exponent fit well within the buffer.
std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

void ScriptedInput::MoveTo(float x, float y) {
    pending.push_back(InputEvent{InputEvent::Kind::Move, 0, Key::A, {x, y}, {}});
}

void ScriptedInput::Press(int button) {
    if (IsButton(button, "Press")) {
        pending.push_back(InputEvent{InputEvent::Kind::Press, button, Key::A, {0, 0}, {}});
    }
}

void ScriptedInput::Release(int button) {
    if (IsButton(button, "Release")) {
        pending.push_back(InputEvent{InputEvent::Kind::Release, button, Key::A, {0, 0}, {}});
    }
}

void ScriptedInput::Wheel(float dx, float dy) {
    // The pair that holds a position for MoveTo carries the scroll amounts here.
    pending.push_back(InputEvent{InputEvent::Kind::Wheel, 0, Key::A, {dx, dy}, {}});
}

void ScriptedInput::KeyDown(Key key) {
    KeyDown(key, key);
}

void ScriptedInput::KeyDown(Key key, Key typed) {
    // The result can differ from `typed`: after KeyDown(W, Z), a KeyDown(W, W) without a KeyUp
    // between them queues Z again.
    const Key held = HoldKey(key, typed);
    pending.push_back(InputEvent{InputEvent::Kind::KeyDown, 0, key, {0, 0}, {}});
    pending.push_back(InputEvent{InputEvent::Kind::LayoutKeyDown, 0, held, {0, 0}, {}});
}

void ScriptedInput::KeyUp(Key key) {
    std::optional<Key>& held = typedByHeldKey[static_cast<std::size_t>(key)];
    // Read before the reset below, which lets the next KeyDown choose another character. A key
    // that was not held is released as itself, and both events are still queued.
    const Key typed = held.value_or(key);
    held.reset();
    pending.push_back(InputEvent{InputEvent::Kind::KeyUp, 0, key, {0, 0}, {}});
    pending.push_back(InputEvent{InputEvent::Kind::LayoutKeyUp, 0, typed, {0, 0}, {}});
}

void ScriptedInput::RepeatKey(Key key) {
    // A key that is not held is pressed by its repeat, as a US layout's key.
    const Key held = HoldKey(key, key);
    pending.push_back(InputEvent{InputEvent::Kind::KeyRepeat, 0, key, {0, 0}, {}});
    pending.push_back(InputEvent{InputEvent::Kind::LayoutKeyRepeat, 0, held, {0, 0}, {}});
}

Key ScriptedInput::HoldKey(Key key, Key typed) {
    // A reference into the array, so that assigning to it records the key as held until KeyUp.
    std::optional<Key>& held = typedByHeldKey[static_cast<std::size_t>(key)];
    // A repeated press types what the first one typed, so one KeyUp lets go of both.
    if (!held) {
        held = typed;
    }
    return *held;
}

void ScriptedInput::Type(std::string_view text) {
    // The text is refused as a whole: "ab" followed by a line break queues nothing, not "ab".
    if (HoldsControlCharacter(text)) {
        Log::Error("ScriptedInput::Type(): \"" + std::string(text) +
                   "\" holds a control character, which no keyboard types as text; press keys "
                   "such as Enter or Tab with KeyDown and KeyUp");
        return;
    }
    if (!text.empty()) {
        pending.push_back(InputEvent{InputEvent::Kind::Text, 0, Key::A, {0, 0}, std::string(text)});
    }
}

void ScriptedInput::TouchBegin(int fingerId, glm::vec2 position) {
    if (IsFingerDown(fingerId)) {
        Log::Error("ScriptedInput::TouchBegin(): finger " + std::to_string(fingerId) +
                   " is already down; end it with TouchEnd first");
        return;
    }
    fingersDown.push_back(fingerId);
    pending.push_back(InputEvent{InputEvent::Kind::TouchBegin, fingerId, Key::A, position, {}});
}

void ScriptedInput::TouchMove(int fingerId, glm::vec2 position) {
    if (CheckFingerDown(fingerId, "TouchMove")) {
        pending.push_back(InputEvent{InputEvent::Kind::TouchMove, fingerId, Key::A, position, {}});
    }
}

void ScriptedInput::TouchEnd(int fingerId, glm::vec2 position) {
    if (CheckFingerDown(fingerId, "TouchEnd")) {
        // Marked up at once, not at Poll, so the same finger may end and begin again within one
        // frame.
        SetFingerUp(fingerId);
        pending.push_back(InputEvent{InputEvent::Kind::TouchEnd, fingerId, Key::A, position, {}});
    }
}

void ScriptedInput::TouchCancel(int fingerId) {
    if (CheckFingerDown(fingerId, "TouchCancel")) {
        SetFingerUp(fingerId);
        pending.push_back(InputEvent{InputEvent::Kind::TouchCancel, fingerId, Key::A, {0, 0}, {}});
    }
}

void ScriptedInput::SetDpi(float dotsPerInch) {
    // Written as a negation so that NaN, for which every comparison is false, is refused as well;
    // `dotsPerInch < 0` would let it through.
    if (!(dotsPerInch >= 0)) {
        Log::Error(
            "ScriptedInput::SetDpi(): the density must be 0 (unknown) or more dots per inch (got " +
            FormatNumber(dotsPerInch) + ")");
        return;
    }
    pending.push_back(InputEvent{InputEvent::Kind::SetDpi, 0, Key::A, {dotsPerInch, 0}, {}});
}

void ScriptedInput::SetScreenSize(int width, int height) {
    if (width < 0 || height < 0) {
        Log::Error("ScriptedInput::SetScreenSize(): the size must not be negative (got " +
                   std::to_string(width) + " x " + std::to_string(height) + ")");
        return;
    }
    pending.push_back(InputEvent{InputEvent::Kind::SetScreenSize,
                                 0,
                                 Key::A,
                                 {static_cast<float>(width), static_cast<float>(height)},
                                 {}});
}

void ScriptedInput::Poll(InputState& state, double deltaSeconds) {
    // Comes before the events so that they land in the new frame. It runs with an empty queue too,
    // so a frame without input still begins.
    state.BeginFrame(deltaSeconds);
    for (const InputEvent& event : pending) {
        event.ApplyTo(state);
    }
    // Without this the same events would be applied again at the next Poll.
    pending.clear();
}

bool ScriptedInput::IsButton(int button, const char* method) {
    if (button >= 0 && button < InputState::kButtonCount) {
        return true;
    }
    Log::Error(std::string("ScriptedInput::") + method + "(): button " + std::to_string(button) +
               " does not exist; use 0 (primary), 1 (secondary) or 2 (middle)");
    return false;
}

bool ScriptedInput::IsFingerDown(int fingerId) const {
    return std::find(fingersDown.begin(), fingersDown.end(), fingerId) != fingersDown.end();
}

// Logs under the name of the calling method, so the message points at the call that came out of
// order.
bool ScriptedInput::CheckFingerDown(int fingerId, const char* method) const {
    if (IsFingerDown(fingerId)) {
        return true;
    }
    Log::Error(std::string("ScriptedInput::") + method + "(): finger " + std::to_string(fingerId) +
               " is not down; begin it with TouchBegin first");
    return false;
}

void ScriptedInput::SetFingerUp(int fingerId) {
    // std::remove only moves the kept ids to the front and returns their new end; erase then
    // shortens the vector.
    fingersDown.erase(std::remove(fingersDown.begin(), fingersDown.end(), fingerId),
                      fingersDown.end());
}

}  // namespace Engine
