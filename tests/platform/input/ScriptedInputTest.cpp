/*
 * Queues input events on a ScriptedInput and checks what InputState reports once a poll has
 * applied them as one frame. Down and up flags, deltas, keystrokes and typed text belong to a
 * single frame, while held buttons, positions, density and screen size carry over to later ones.
 * Events act in the order they were queued, so a test queues, calls Frame, then reads the state.
 * Invalid events are logged at the call and not queued.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/input/Keystroke.h"
#include "platform/input/ScriptedInput.h"
#include "support/LogCapture.h"

namespace {

using Engine::InputState;
using Engine::Key;
using Engine::ScriptedInput;
using Engine::TouchPhase;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A keystroke as letters: the text typed, or the key's name with "^" when a shortcut.
std::string Describe(const Engine::Keystroke& keystroke) {
    // Quotes mark typed text, so a typed 'a' cannot be mistaken for the name of a key in the
    // expected lists.
    if (keystroke.IsText()) {
        return "'" + keystroke.text + "'";
    }
    return (keystroke.shortcut ? "^" : "") + std::string(Engine::KeyName(keystroke.key));
}

// Gives each test its own log, input and state, so held keys and fingers do not leak from one test
// into the next.
class ScriptedInputTest : public ::testing::Test {
protected:
    // Applies what is queued and starts a new frame; with an empty queue it still clears the state
    // that lasts one frame.
    void Frame(double delta = 0.02) { input.Poll(state, delta); }

    // "down up held" of a button or key, as letters: "D-H" is down and held.
    static std::string Flags(bool down, bool up, bool held) {
        return std::string(down ? "D" : "-") + (up ? "U" : "-") + (held ? "H" : "-");
    }
    std::string Button(int button) const {
        return Flags(state.GetMouseButtonDown(button), state.GetMouseButtonUp(button),
                     state.GetMouseButton(button));
    }
    std::string KeyFlags(Key key) const {
        return Flags(state.GetKeyDown(key), state.GetKeyUp(key), state.GetKey(key));
    }
    // Asks by the character a key types in the current layout, where KeyFlags asks by its place on
    // a US keyboard.
    std::string LayoutKeyFlags(Key key) const {
        return Flags(state.GetLayoutKeyDown(key), state.GetLayoutKeyUp(key),
                     state.GetLayoutKey(key));
    }

    // This frame's keystrokes, each as Describe writes it.
    std::vector<std::string> Keystrokes() const {
        std::vector<std::string> seen;
        for (const Engine::Keystroke& keystroke : state.GetKeystrokes()) {
            seen.push_back(Describe(keystroke));
        }
        return seen;
    }

    Testing::LogCapture log;
    ScriptedInput input;
    InputState state;
};

TEST_F(ScriptedInputTest, ButtonDownUpAndHeldAcrossFrames) {
    std::vector<std::string> seen;
    // Traces one press over four frames: "D-H" when pressed, "--H" while held, "-U-" when released
    // and "---" after that.
    input.Press(1);
    Frame();
    seen.push_back(Button(1));
    Frame();
    seen.push_back(Button(1));
    input.Release(1);
    Frame();
    seen.push_back(Button(1));
    Frame();
    seen.push_back(Button(1));
    EXPECT_THAT(seen, ElementsAre("D-H", "--H", "-U-", "---"));
    EXPECT_EQ(Button(0), "---") << "other buttons are untouched";
}

TEST_F(ScriptedInputTest, EventsOfOneFrameApplyInOrder) {
    input.Press(0);
    input.Release(0);
    Frame();
    // Down and up are both set and held is not, so code that looks at the held flag alone would
    // miss this click.
    EXPECT_EQ(Button(0), "DU-") << "a click within one frame";

    input.Press(2);
    Frame();
    // The button is still held from the frame before, so the release counts first and the press
    // after it leaves the button held.
    input.Release(2);
    input.Press(2);
    Frame();
    EXPECT_EQ(Button(2), "DUH") << "released and pressed again within one frame";

    input.Press(2);
    Frame();
    EXPECT_EQ(Button(2), "--H") << "pressing a held button is not a new press";
}

TEST_F(ScriptedInputTest, KeysFollowTheSameRules) {
    input.KeyDown(Key::LeftControl);
    input.KeyDown(Key::Z);
    input.KeyUp(Key::Z);
    Frame();
    EXPECT_EQ(KeyFlags(Key::LeftControl), "D-H");
    EXPECT_EQ(KeyFlags(Key::Z), "DU-");
    input.KeyDown(Key::LeftControl);  // auto-repeat
    Frame();
    EXPECT_EQ(KeyFlags(Key::LeftControl), "--H");
    EXPECT_EQ(KeyFlags(Key::Z), "---");
}

TEST_F(ScriptedInputTest, AKeyOfAnotherLayoutTypesItsOwnCharacterUntilItGoesUp) {
    // AZERTY: the key in the US layout's W place types "z".
    input.KeyDown(Key::W, Key::Z);
    input.KeyDown(Key::Delete);
    Frame();
    // One press is tracked twice: as W by its place and as Z by what it types. Neither answer may
    // leak into the other, so Z by place and W by layout stay unpressed.
    EXPECT_EQ(KeyFlags(Key::W), "D-H");
    EXPECT_EQ(LayoutKeyFlags(Key::Z), "D-H");
    EXPECT_EQ(LayoutKeyFlags(Key::W), "---");
    EXPECT_EQ(KeyFlags(Key::Z), "---");
    EXPECT_EQ(LayoutKeyFlags(Key::Delete), "D-H") << "a US key types what it is named after";
    input.KeyDown(Key::W, Key::Q);  // auto-repeat keeps what the press typed
    // The release names the place alone, so the input has to remember the Z of the first press to
    // let the right layout key go up.
    input.KeyUp(Key::W);
    Frame();
    EXPECT_EQ(LayoutKeyFlags(Key::Z), "-U-");
    EXPECT_EQ(LayoutKeyFlags(Key::Q), "---");
    EXPECT_EQ(KeyFlags(Key::W), "-U-");
}

TEST_F(ScriptedInputTest, TypingIsKeptForOneFrameInTheOrderItHappened) {
    input.Type("a");
    input.KeyDown(Key::Backspace);
    input.Type("ø");
    input.Type("€");
    input.KeyDown(Key::LeftControl);
    input.KeyDown(Key::V);
    input.KeyUp(Key::V);
    input.KeyUp(Key::LeftControl);
    Frame();
    // Neighbouring texts join into one keystroke, as "ø" and "€" do, but the Backspace in between
    // keeps "a" apart. Releases add nothing. Control itself is listed plain, and V pressed while
    // it is held becomes a shortcut.
    EXPECT_THAT(Keystrokes(), ElementsAre("'a'", "Backspace", "'ø€'", "LeftControl", "^V"));
    EXPECT_EQ(state.GetTypedText(), "aø€");

    // Backspace was not released in the frame before, so its repeats are not a press; Delete was
    // not down, so its repeat is one.
    input.RepeatKey(Key::Backspace);
    input.RepeatKey(Key::Backspace);
    input.RepeatKey(Key::Delete);
    Frame();
    EXPECT_THAT(Keystrokes(), ElementsAre("Backspace", "Backspace", "Delete"))
        << "repeats are keystrokes, and a repeat of a key not held presses it";
    EXPECT_EQ(KeyFlags(Key::Backspace), "--H") << "a repeat is no new press";
    EXPECT_EQ(KeyFlags(Key::Delete), "D-H");
    EXPECT_EQ(state.GetTypedText(), "");

    Frame();
    EXPECT_THAT(Keystrokes(), IsEmpty()) << "a held key is no keystroke by itself";
}

TEST_F(ScriptedInputTest, TypingAControlCharacterIsRefused) {
    // U+0085 lies in the second control range, U+0080 to U+009F, and takes two bytes in UTF-8, so
    // a test for low byte values alone would let it through.
    for (const char* text : {"line\nbreak", "tab\t", "next\u0085line"}) {
        input.Type(text);
        EXPECT_THAT(log.Errors(),
                    ElementsAre("ScriptedInput::Type(): \"" + std::string(text) +
                                "\" holds a control character, which no keyboard types as text; "
                                "press keys such as Enter or Tab with KeyDown and KeyUp"));
        // Each turn expects exactly one error, so the last one must go first.
        log.Clear();
    }
    // Encoded as 0xC4 0x80. The check has to judge the decoded character, since the second byte
    // taken alone falls in the control range.
    input.Type("Ā");
    EXPECT_THAT(log.Errors(), IsEmpty()) << "U+0100 ends in the byte 0x80, as C1 characters do";
    // The three refused texts were not queued, so this one is the single event waiting.
    EXPECT_EQ(input.GetPendingCount(), 1u);
}

TEST_F(ScriptedInputTest, KeystrokesNameTheCharacterTheirKeyTypes) {
    // Dvorak: the key in the US layout's V place types "k", so Ctrl with it is Ctrl+K, repeats
    // included; a key that types no letter is its own.
    input.KeyDown(Key::LeftControl);
    input.KeyDown(Key::V, Key::K);
    // Gives no second character, so the repeat has to use the K remembered from the press.
    input.RepeatKey(Key::V);
    input.KeyDown(Key::Backspace);
    Frame();
    EXPECT_THAT(Keystrokes(), ElementsAre("LeftControl", "^K", "^K", "^Backspace"));
    EXPECT_EQ(KeyFlags(Key::V), "D-H");
    EXPECT_EQ(LayoutKeyFlags(Key::V), "---");
    input.KeyUp(Key::V);
    input.RepeatKey(Key::V);  // a repeat of a key not held types what it is named after
    // Control is still held, so the repeat is a shortcut. The release has dropped the link from V
    // to K, so it reads as V, while K shows its release in the same frame.
    Frame();
    EXPECT_THAT(Keystrokes(), ElementsAre("^V"));
    EXPECT_EQ(LayoutKeyFlags(Key::K), "-U-");
}

TEST_F(ScriptedInputTest, PointerAndWheelDeltasHoldForOneFrame) {
    // Sets the start position, from which the next frame's delta is measured.
    input.MoveTo(10, 20);
    Frame();
    input.MoveTo(15, 22);
    input.MoveTo(30, 25);
    input.Wheel(0, 1);
    input.Wheel(0.5f, 2);
    Frame(0.25);
    EXPECT_EQ(state.GetPointerPosition(), glm::vec2(30, 25));
    // Measured from the last frame's end at (10, 20) to the final (30, 25); the stop at (15, 22)
    // leaves no trace. Wheel steps add up instead: 0 + 0.5 and 1 + 2.
    EXPECT_EQ(state.GetPointerDelta(), glm::vec2(20, 5));
    EXPECT_EQ(state.GetWheelDelta(), glm::vec2(0.5f, 3));
    EXPECT_DOUBLE_EQ(state.GetDeltaTime(), 0.25);
    EXPECT_EQ(input.GetPendingCount(), 0u);

    Frame();
    EXPECT_EQ(state.GetPointerPosition(), glm::vec2(30, 25));
    EXPECT_EQ(state.GetPointerDelta(), glm::vec2(0, 0));
    EXPECT_EQ(state.GetWheelDelta(), glm::vec2(0, 0));
}

TEST_F(ScriptedInputTest, FirstFingerDrivesButtonZeroAndThePointer) {
    // Puts the pointer far from where the finger lands, so a jump counted as movement would show
    // up in the delta.
    input.MoveTo(500, 500);
    Frame();
    input.TouchBegin(7, {100, 200});
    Frame();
    ASSERT_EQ(state.GetTouchCount(), 1u);
    EXPECT_EQ(state.GetTouch(0).fingerId, 7);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Button(0), "D-H");
    EXPECT_EQ(state.GetPointerPosition(), glm::vec2(100, 200));
    EXPECT_EQ(state.GetPointerDelta(), glm::vec2(0, 0)) << "landing is not a movement";

    input.TouchMove(7, {110, 190});
    Frame();
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(state.GetTouch(0).delta, glm::vec2(10, -10));
    EXPECT_EQ(Button(0), "--H");
    EXPECT_EQ(state.GetPointerDelta(), glm::vec2(10, -10));

    Frame();
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(state.GetTouch(0).delta, glm::vec2(0, 0));

    // The lift has a position of its own, which moves the pointer 10 further before the touch
    // ends.
    input.TouchEnd(7, {120, 190});
    Frame();
    ASSERT_EQ(state.GetTouchCount(), 1u) << "a lifted finger is listed in the frame it lifts";
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Button(0), "-U-");
    EXPECT_EQ(state.GetPointerPosition(), glm::vec2(120, 190));

    Frame();
    EXPECT_EQ(state.GetTouchCount(), 0u);
    EXPECT_EQ(Button(0), "---");
}

TEST_F(ScriptedInputTest, OtherFingersNeitherPressNorMoveThePointer) {
    input.TouchBegin(1, {10, 10});
    input.TouchBegin(2, {50, 50});
    Frame();
    EXPECT_EQ(state.GetTouchCount(), 2u);
    input.TouchMove(2, {60, 60});
    Frame();
    EXPECT_EQ(state.GetPointerPosition(), glm::vec2(10, 10));
    // Touches are listed in the order they began, so index 0 is finger 1, which did not move.
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(state.GetTouch(1).phase, TouchPhase::Moved);

    // The first finger lifts: button 0 goes up; a finger added while the second is still down
    // does not start a new press.
    input.TouchEnd(1, {10, 10});
    Frame();
    EXPECT_EQ(Button(0), "-U-");
    input.TouchBegin(3, {80, 80});
    Frame();
    EXPECT_EQ(Button(0), "---");
    EXPECT_EQ(state.GetPointerPosition(), glm::vec2(10, 10));

    // Finger 1 is gone from the list, so finger 2 is now at index 0. A cancel has no position, so
    // the last known (60, 60) must be kept.
    input.TouchCancel(2);
    input.TouchEnd(3, {80, 80});
    Frame();
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(state.GetTouch(0).position, glm::vec2(60, 60));
    // A new press needs all fingers to have been lifted first, which the frame before brought
    // about.
    input.TouchBegin(2, {5, 5});
    Frame();
    EXPECT_EQ(Button(0), "D-H") << "a new gesture presses again, with a reused finger id";
    EXPECT_EQ(state.GetTouchCount(), 1u);
}

TEST_F(ScriptedInputTest, TapWithinOneFrameIsAClick) {
    input.TouchBegin(0, {40, 40});
    input.TouchEnd(0, {40, 40});
    Frame();
    EXPECT_EQ(Button(0), "DU-");
    ASSERT_EQ(state.GetTouchCount(), 1u);
    // Began is not seen for such a tap, so code that waits for that phase has to look at the
    // button's down flag instead.
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(ScriptedInputTest, DpiAndScreenSizeApplyOnTheNextPollAndLast) {
    EXPECT_EQ(state.GetDpi(), 0.0f) << "unknown until a source says";
    input.SetDpi(326);
    input.SetScreenSize(1170, 2532);
    // Queued but not polled yet, so the state still has its old value.
    EXPECT_EQ(state.GetDpi(), 0.0f);
    Frame();
    // The second frame has no new events and shows that the density and size last.
    Frame();
    EXPECT_EQ(state.GetDpi(), 326.0f);
    EXPECT_EQ(state.GetScreenSize(), glm::ivec2(1170, 2532));
    input.SetDpi(0);
    Frame();
    EXPECT_EQ(state.GetDpi(), 0.0f);
}

TEST_F(ScriptedInputTest, MisorderedEventsAreReportedAndDropped) {
    // The errors are read before any frame runs: which fingers are down is followed as events are
    // queued, not when they are applied.
    input.Press(3);
    input.Release(-1);
    input.TouchMove(4, {1, 1});
    input.TouchBegin(5, {1, 1});
    input.TouchBegin(5, {2, 2});
    input.TouchEnd(5, {2, 2});
    input.TouchEnd(5, {2, 2});
    input.TouchCancel(6);
    input.SetDpi(-3);
    input.SetScreenSize(-1, 600);
    EXPECT_THAT(
        log.Errors(),
        ElementsAre(
            "ScriptedInput::Press(): button 3 does not exist; use 0 (primary), 1 (secondary) or "
            "2 (middle)",
            "ScriptedInput::Release(): button -1 does not exist; use 0 (primary), 1 (secondary) "
            "or 2 (middle)",
            "ScriptedInput::TouchMove(): finger 4 is not down; begin it with TouchBegin first",
            "ScriptedInput::TouchBegin(): finger 5 is already down; end it with TouchEnd first",
            "ScriptedInput::TouchEnd(): finger 5 is not down; begin it with TouchBegin first",
            "ScriptedInput::TouchCancel(): finger 6 is not down; begin it with TouchBegin first",
            "ScriptedInput::SetDpi(): the density must be 0 (unknown) or more dots per inch (got "
            "-3)",
            "ScriptedInput::SetScreenSize(): the size must not be negative (got -1 x 600)"));
    // The rejected second begin of finger 5 neither adds an event nor ends the touch, so the first
    // TouchEnd is still valid.
    EXPECT_EQ(input.GetPendingCount(), 2u) << "only the valid begin and end of finger 5";
    Frame();
    EXPECT_EQ(Button(0), "DU-");
    EXPECT_EQ(state.GetTouch(0).position, glm::vec2(2, 2));
}

TEST_F(ScriptedInputTest, QueriesOutsideTheButtonRangeReadAsNotPressed) {
    input.Press(0);
    Frame();
    // Asks just past both ends of the valid range 0 to 2. Queries answer false there, while Press
    // and Release log an error for the same numbers.
    EXPECT_FALSE(state.GetMouseButton(3));
    EXPECT_FALSE(state.GetMouseButtonDown(-1));
}

}  // namespace
