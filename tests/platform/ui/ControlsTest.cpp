/*
 * Drives a slider and a text field with simulated pointer and keyboard input and checks their
 * values, events and visuals. The fixture builds a UI root, and each test adds the one control it
 * needs beneath it. Keyboard input is queued on the shared input object and takes effect when a
 * frame runs, so several keystrokes can be queued for a single frame. The text field must be
 * clicked before it takes typing, while its setters and Insert work without selection.
 * Table-driven tests reuse one control for all their cases, so each case sets again whatever the
 * previous one changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRoot.h"
#include "support/UiScene.h"

namespace {

using Engine::Key;
using Engine::SceneObject;
using Engine::Slider;
using Engine::TextInput;

class ControlsTest : public ::testing::Test, public Testing::UiScene {
protected:
    // Both helpers parent their control to this root, so it has to exist before either is called.
    void SetUp() override {
        rootObject = &world.CreateObject("ui");
        rootObject->AddComponent<Engine::UiRoot>();
    }

    // A 200 x 20 track centred at (640, 360), with a foreground and a thumb.
    Slider& AddSlider() {
        // The track covers x 540 to 740 and y 350 to 370; the expected values in the slider tests
        // follow from these edges.
        SceneObject& track = world.CreateObject("slider", rootObject);
        track.transform.SetLocalPosition({640, 360, 0});
        auto& sprite = track.AddComponent<Engine::Sprite>();
        sprite.width = 200;
        sprite.height = 20;
        auto& slider = track.AddComponent<Slider>();
        // The fill gets no size here: the slider lays it out from its value, which the first
        // slider test checks through the fill's rectangle.
        slider.foreground = &world.CreateObject("fill", &track).AddComponent<Engine::Sprite>();
        slider.thumb = &world.CreateObject("thumb", &track);
        return slider;
    }

    // The field is centred at (640, 100), where the tests click to select it. Its default text is
    // what the label shows while the field is empty and not selected.
    TextInput& AddField() {
        SceneObject& field = world.CreateObject("field", rootObject);
        field.transform.SetLocalPosition({640, 100, 0});
        auto& area = field.AddComponent<Engine::Widget>();
        area.width = 300;
        area.height = 40;
        auto& input = field.AddComponent<TextInput>();
        input.label = &world.CreateObject("text", &field).AddComponent<Engine::Label>();
        input.defaultText = "Scene id";
        return input;
    }

    // Down and up in one frame.
    void PressKey(Key key) {
        // Both events are queued before the frame runs, so a press counts even though the key is
        // already up when the field handles it.
        input.KeyDown(key);
        input.KeyUp(key);
        Frame();
    }

    SceneObject* rootObject = nullptr;
};

// Along the track from 540 to 740, a press at 590 gives (590 - 540) / 200 = 0.25 and a drag to 690
// gives 0.75.
TEST_F(ControlsTest, SliderFollowsThePressAndTheDrag) {
    Slider& slider = AddSlider();
    std::vector<float> changes;
    slider.onChange.AddListener([&changes](float value) { changes.push_back(value); });
    Press({590, 360});
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.25f);
    const Engine::Rect fill = slider.foreground->GetVirtualRect();
    EXPECT_NEAR(fill.xMin(), 540, 1e-3);
    EXPECT_NEAR(fill.xMax(), 590, 1e-3);
    EXPECT_NEAR(slider.thumb->transform.GetPosition().x, 590, 1e-3);
    // At y 380 the pointer is below or above the 20 high track, yet the drag goes on: only the
    // position along the slider's direction counts.
    MoveTo({690, 380});
    Release();
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.75f);
    // After the release a move must change nothing, so the list of changes still holds just the
    // two values.
    MoveTo({900, 360});
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f}));
}

TEST_F(ControlsTest, SliderDirectionsAndSteps) {
    struct Case {
        Engine::SliderDirection direction;
        int steps;
        glm::vec2 press;
        float value;
    };
    const Case cases[] = {
        {Engine::SliderDirection::LeftToRight, 0, {590, 360}, 0.25f},
        {Engine::SliderDirection::RightToLeft, 0, {590, 360}, 0.75f},
        {Engine::SliderDirection::BottomToTop, 0, {640, 365}, 0.75f},
        {Engine::SliderDirection::TopToBottom, 0, {640, 365}, 0.25f},
        {Engine::SliderDirection::LeftToRight, 3, {600, 360}, 0.5f},
        {Engine::SliderDirection::LeftToRight, 3, {560, 360}, 0.0f},
    };
    Slider& slider = AddSlider();
    for (const Case& c : cases) {
        slider.direction = c.direction;
        slider.numberOfSteps = c.steps;
        // The click sets the value from the pointer's position alone, so what the previous case
        // left in the slider does not matter.
        Click(c.press);
        EXPECT_FLOAT_EQ(slider.GetValue(), c.value)
            << static_cast<int>(c.direction) << " with " << c.steps << " steps";
    }
}

TEST_F(ControlsTest, TextInputTakesTypedTextWhileSelectedAndSubmitsOnEnter) {
    TextInput& field = AddField();
    std::vector<std::string> submitted;
    field.onSubmit.AddListener(
        [&submitted](const std::string& value) { submitted.push_back(value); });
    int changes = 0;
    field.onChange.AddListener([&changes](const std::string&) { ++changes; });
    Frame();
    EXPECT_EQ(field.label->GetText(), "Scene id");

    // This text is lost, not held back: after the click below the field is still empty and shows
    // just its caret.
    input.Type("a");
    Frame();
    EXPECT_EQ(field.GetValue(), "") << "typing goes nowhere until the field is selected";
    Click({640, 100});
    EXPECT_TRUE(field.IsSelected());
    EXPECT_EQ(field.label->GetText(), "|") << "the selected empty field shows only its caret";
    // The four characters arrive as one piece of text and raise onChange once, which the count of
    // 1 further down relies on.
    input.Type("Kø 4");
    Frame();
    EXPECT_EQ(field.GetValue(), "Kø 4");
    EXPECT_EQ(field.label->GetText(), "Kø 4|");
    PressKey(Key::B);
    EXPECT_EQ(field.GetValue(), "Kø 4") << "keys type nothing; the system's text input does";
    PressKey(Key::LeftArrow);
    EXPECT_EQ(field.label->GetText(), "Kø |4");
    EXPECT_EQ(changes, 1) << "moving the caret changes no value";

    // Enter submits the value and also deselects the field, so the "x" typed afterwards goes
    // nowhere.
    PressKey(Key::Enter);
    EXPECT_EQ(submitted, std::vector<std::string>{"Kø 4"});
    EXPECT_FALSE(field.IsSelected());
    EXPECT_EQ(field.label->GetText(), "Kø 4") << "no caret once it lets go";
    input.Type("x");
    Frame();
    EXPECT_EQ(field.GetValue(), "Kø 4");
}

// One frame's typing, in order: text, or a key pressed and released (with Control held), in the
// place a US layout has `key` and typing `typed` on the user's layout.
struct TypingStep {
    // When this is not empty the step is typed text, and the replay loop ignores the key members.
    std::string text;
    Key key = Key::A;
    Key typed = Key::A;
    bool control = false;
};
TypingStep Typed(std::string text) {
    return {std::move(text)};
}
// Position and typed key are the same, as on a US layout.
TypingStep Pressed(Key key) {
    return {"", key, key};
}
// Takes the physical position first and the key the user's layout gives it second; the two differ
// in the cases that test Ctrl+V on other layouts.
TypingStep ControlWith(Key key, Key typed) {
    return {"", key, typed, true};
}
TypingStep Pasted() {
    return ControlWith(Key::V, Key::V);
}

// Each case starts with the caret at the end of its value. In the first, two left arrows move it
// from 3 to 1 and "x" goes in there, giving "ax|bc". Characters such as ø, € and 😀 take two, three
// and four bytes in UTF-8, and one arrow or Backspace must pass or remove them whole.
TEST_F(ControlsTest, TextInputEditsAtTheCaretWithoutSplittingACharacter) {
    using Engine::InputValidation;
    struct Case {
        const char* value;
        std::vector<TypingStep> steps;
        // The label: the value with the caret drawn at its place.
        const char* shown;
        InputValidation validation = InputValidation::None;
        // Zero means no limit. With a limit of 4, typing "xyz" into "ab" keeps "xy" and drops the
        // "z".
        int limit = 0;
        const char* clipboard = "";
    };
    const Case cases[] = {
        {"abc", {Pressed(Key::LeftArrow), Pressed(Key::LeftArrow), Typed("x")}, "ax|bc"},
        {"abc", {Pressed(Key::Home), Typed("x")}, "x|abc"},
        {"abc", {Pressed(Key::Home), Pressed(Key::End), Typed("x")}, "abcx|"},
        {"abc", {Pressed(Key::LeftArrow), Pressed(Key::Backspace)}, "a|c"},
        {"abc", {Pressed(Key::LeftArrow), Pressed(Key::Delete)}, "ab|"},
        {"abc", {Pressed(Key::Home), Pressed(Key::Backspace), Pressed(Key::LeftArrow)}, "|abc"},
        {"abc", {Pressed(Key::Delete), Pressed(Key::RightArrow)}, "abc|"},
        {"køå", {Pressed(Key::LeftArrow), Pressed(Key::Backspace)}, "k|å"},
        {"€1", {Pressed(Key::Home), Pressed(Key::RightArrow), Typed("ø")}, "€ø|1"},
        {"a😀b", {Pressed(Key::LeftArrow), Pressed(Key::Backspace)}, "a|b"},
        {"ab", {Typed("c"), Pressed(Key::Backspace), Typed("d")}, "abd|"},
        // Validation and the limit hold wherever the caret is.
        {"12", {Pressed(Key::Home), Typed("-")}, "-|12", InputValidation::Integer},
        {"-12", {Pressed(Key::Home), Typed("5")}, "|-12", InputValidation::Integer},
        {"1.5", {Pressed(Key::Home), Typed(".")}, "|1.5", InputValidation::Float},
        {"abcd", {Pressed(Key::Home), Typed("x")}, "|abcd", InputValidation::None, 4},
        {"ab", {Pressed(Key::Home), Typed("xyz")}, "xy|ab", InputValidation::None, 4},
        // Pasting inserts the clipboard's first line as typing would, without control
        // characters.
        {"", {Pasted()}, "a@b.dk|", InputValidation::None, 0, "a@b.dk\r\nsecond line"},
        {"ab", {Pressed(Key::LeftArrow), Pasted()}, "a12|b", InputValidation::None, 0, "1\t2"},
        {"7", {Pressed(Key::Home), Pasted()}, "1234|7", InputValidation::Integer, 0, "12ab34"},
        {"abc", {Pasted()}, "abc|", InputValidation::None, 0, ""},
        // Ctrl+V is the key that types "v" on the user's layout, wherever it sits.
        {"ab", {ControlWith(Key::K, Key::V)}, "abx|", InputValidation::None, 0, "x"},
        {"ab", {ControlWith(Key::V, Key::K)}, "ab|", InputValidation::None, 0, "x"},
    };
    TextInput& field = AddField();
    Frame();
    // One click serves all cases, because none of them presses Enter or Escape, which would
    // deselect the field.
    Click({640, 100});
    for (const Case& c : cases) {
        field.validation = c.validation;
        field.characterLimit = c.limit;
        // Setting the value also puts the caret at its end, wherever the previous case left it.
        field.SetValue(c.value);
        input.clipboard.SetText(c.clipboard);
        // Every step of a case in one frame: the field replays them in order.
        for (const TypingStep& step : c.steps) {
            if (!step.text.empty()) {
                input.Type(step.text);
                continue;
            }
            // Control goes down before the key and comes up after it, so that it is held at the
            // moment of the keystroke.
            if (step.control) {
                input.KeyDown(Key::LeftControl);
            }
            input.KeyDown(step.key, step.typed);
            input.KeyUp(step.key);
            if (step.control) {
                input.KeyUp(Key::LeftControl);
            }
        }
        Frame();
        EXPECT_EQ(field.label->GetText(), c.shown) << c.value;
    }
}

// Time alone repeats nothing: two frames with Backspace held remove one character, and each
// RepeatKey then removes one more, taking "abcdef" to "abcde" and then "abc".
TEST_F(ControlsTest, TextInputRepeatsAHeldKeyOnlyAsTheSystemRepeatsIt) {
    TextInput& field = AddField();
    field.SetValue("abcdef");
    Frame();
    Click({640, 100});
    input.KeyDown(Key::Backspace);
    Frame();
    Frame();
    EXPECT_EQ(field.GetValue(), "abcde") << "a held key is one keystroke until it repeats";
    input.RepeatKey(Key::Backspace);
    input.RepeatKey(Key::Backspace);
    Frame();
    EXPECT_EQ(field.GetValue(), "abc");
    input.KeyUp(Key::Backspace);
    input.KeyDown(Key::LeftArrow);
    input.RepeatKey(Key::LeftArrow);
    Frame();
    // From the end at 3, the press moves the caret to 2 and its repeat to 1.
    EXPECT_EQ(field.GetCaret(), 1);
    field.hideInput = true;
    // The label is read with no frame in between, so it must be up to date as soon as this call
    // returns.
    field.SetCaret(1);
    EXPECT_EQ(field.label->GetText(), "*|**");
}

// Text and keys queued for one frame are handled in order: "ab" goes in, Enter submits it and
// deselects the field, and "cd" finds no selected field. Escape cuts off "ef" in the same way.
TEST_F(ControlsTest, TextInputLetsGoAtEnterAndEscapeAndTakesNoMoreOfTheFrame) {
    TextInput& field = AddField();
    std::vector<std::string> submitted;
    field.onSubmit.AddListener(
        [&submitted](const std::string& value) { submitted.push_back(value); });
    Frame();
    Click({640, 100});
    input.Type("ab");
    input.KeyDown(Key::Enter);
    input.KeyUp(Key::Enter);
    input.Type("cd");
    Frame();
    EXPECT_EQ(submitted, std::vector<std::string>{"ab"});
    EXPECT_EQ(field.GetValue(), "ab");

    Click({640, 100});
    input.KeyDown(Key::Escape);
    input.KeyUp(Key::Escape);
    input.Type("ef");
    Frame();
    EXPECT_FALSE(field.IsSelected());
    EXPECT_EQ(field.GetValue(), "ab");
    EXPECT_EQ(submitted.size(), 1u) << "Escape does not submit";
}

// Refused characters are skipped one by one while the rest still goes in: "-12a-3" loses the "a"
// and the second minus and becomes "-123". The limit counts characters, not bytes, so "øøø" with a
// limit of 2 keeps two letters.
TEST_F(ControlsTest, TextInputKeepsWhatItsValidationAllows) {
    struct Case {
        Engine::InputValidation validation;
        int limit;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {Engine::InputValidation::None, 0, "Kø 4-", "Kø 4-"},
        {Engine::InputValidation::Integer, 0, "-12a-3", "-123"},
        {Engine::InputValidation::Float, 0, "-1.2.5", "-1.25"},
        {Engine::InputValidation::Alphanumeric, 0, "ab c-1", "abc1"},
        {Engine::InputValidation::None, 3, "abcd", "abc"},
        {Engine::InputValidation::None, 2, "øøø", "øø"},
    };
    TextInput& field = AddField();
    int changes = 0;
    field.onChange.AddListener([&changes](const std::string&) { ++changes; });
    for (const Case& c : cases) {
        // Emptying the field first makes the kept text depend on this case alone.
        field.SetValue("");
        field.validation = c.validation;
        field.characterLimit = c.limit;
        field.Insert(c.typed);
        EXPECT_EQ(field.GetValue(), c.kept) << c.typed;
    }
    // Six inserts report one change each, however many characters they carry, and five of the six
    // clearings do; the first clears an already empty field. That makes 6 + 5 = 11.
    EXPECT_EQ(changes, 11) << "every case fills the field, every later one empties it first";
    // The last case left a limit of 2, which is lifted before a value of three characters is set.
    field.characterLimit = 0;
    field.hideInput = true;
    field.SetValue("abc");
    EXPECT_EQ(field.label->GetText(), "***");
}

}  // namespace
