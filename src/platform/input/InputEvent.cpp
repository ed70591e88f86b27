/*
 * Replays one queued event by mapping its kind to an operation of InputState. The kind decides
 * which of `index`, `key`, `value` and `text` are read; the others are ignored.
 */
#include "platform/input/InputEvent.h"

#include "platform/input/InputState.h"

namespace Engine {

void InputEvent::ApplyTo(InputState& state) const {
    switch (kind) {
        case Kind::Move:
            state.MovePointer(value);
            break;
        case Kind::Press:
            state.PressButton(index);
            break;
        case Kind::Release:
            state.ReleaseButton(index);
            break;
        case Kind::Wheel:
            state.AddWheel(value);
            break;
        case Kind::KeyDown:
            state.PressKey(key);
            break;
        case Kind::KeyUp:
            state.ReleaseKey(key);
            break;
        case Kind::KeyRepeat:
            state.RepeatKey(key);
            break;
        case Kind::LayoutKeyDown:
            state.PressLayoutKey(key);
            break;
        case Kind::LayoutKeyUp:
            state.ReleaseLayoutKey(key);
            break;
        case Kind::LayoutKeyRepeat:
            state.RepeatLayoutKey(key);
            break;
        case Kind::Text:
            state.TypeText(text);
            break;
        // The touch results are dropped: a refused event, such as a move of a finger that is not
        // down, changes nothing and the replay goes on.
        case Kind::TouchBegin:
            (void)state.BeginTouch(index, value);
            break;
        case Kind::TouchMove:
            (void)state.MoveTouch(index, value);
            break;
        case Kind::TouchEnd:
            (void)state.EndTouch(index, value);
            break;
        case Kind::TouchCancel:
            (void)state.CancelTouch(index);
            break;
        case Kind::SetDpi:
            state.SetDpi(value.x);
            break;
        case Kind::SetScreenSize:
            // The size travels as floats, and the casts drop a fraction: 1279.9 becomes 1279.
            state.SetScreenSize({static_cast<int>(value.x), static_cast<int>(value.y)});
            break;
        case Kind::ReleaseAll:
            // Going through the release operations sets the up flags, so readers see ordinary
            // releases.
            for (int button = 0; button < InputState::kButtonCount; ++button) {
                if (state.GetMouseButton(button))
                    state.ReleaseButton(button);
            }
            // Both tables are checked, since one held key can have two names: on AZERTY, W by
            // position and Z by layout.
            for (int each = 0; each < kKeyCount; ++each) {
                if (state.GetKey(static_cast<Key>(each)))
                    state.ReleaseKey(static_cast<Key>(each));
                if (state.GetLayoutKey(static_cast<Key>(each)))
                    state.ReleaseLayoutKey(static_cast<Key>(each));
            }
            break;
    }
}

}  // namespace Engine
