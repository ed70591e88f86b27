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
    void SetUp() override {
        rootObject = &world.CreateObject("ui");
        rootObject->AddComponent<Engine::UiRoot>();
    }

    // A 200 x 20 track centred at (640, 360), with a foreground and a thumb.
    Slider& AddSlider() {
        SceneObject& track = world.CreateObject("slider", rootObject);
        track.transform.localPosition = {640, 360, 0};
        auto& sprite = track.AddComponent<Engine::Sprite>();
        sprite.width = 200;
        sprite.height = 20;
        auto& slider = track.AddComponent<Slider>();
        slider.foreground = &world.CreateObject("fill", &track).AddComponent<Engine::Sprite>();
        slider.thumb = &world.CreateObject("thumb", &track);
        return slider;
    }

    TextInput& AddField() {
        SceneObject& field = world.CreateObject("field", rootObject);
        field.transform.localPosition = {640, 100, 0};
        auto& area = field.AddComponent<Engine::Widget>();
        area.width = 300;
        area.height = 40;
        auto& input = field.AddComponent<TextInput>();
        input.label = &world.CreateObject("text", &field).AddComponent<Engine::Label>();
        input.defaultText = "Scene id";
        return input;
    }

    void Type(std::initializer_list<Key> keys) {
        for (Key key : keys) {
            input.KeyDown(key);
            input.KeyUp(key);
            Frame();
        }
    }

    SceneObject* rootObject = nullptr;
};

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
    MoveTo({690, 380});
    Release();
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.75f);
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
        Click(c.press);
        EXPECT_FLOAT_EQ(slider.GetValue(), c.value)
            << static_cast<int>(c.direction) << " with " << c.steps << " steps";
    }
}

TEST_F(ControlsTest, TextInputTypesWhileSelectedAndSubmitsOnEnter) {
    TextInput& field = AddField();
    std::vector<std::string> submitted;
    field.onSubmit.AddListener(
        [&submitted](const std::string& value) { submitted.push_back(value); });
    Frame();
    EXPECT_EQ(field.label->GetText(), "Scene id");

    Type({Key::A});
    EXPECT_EQ(field.GetValue(), "") << "keys go nowhere until the field is selected";
    Click({640, 100});
    EXPECT_TRUE(field.IsSelected());
    EXPECT_EQ(field.label->GetText(), "");
    input.KeyDown(Key::LeftShift);
    Type({Key::K});
    input.KeyUp(Key::LeftShift);
    Type({Key::V, Key::Digit4, Key::Space, Key::Minus, Key::X, Key::Backspace});
    EXPECT_EQ(field.GetValue(), "Kv4 -");
    EXPECT_EQ(field.label->GetText(), "Kv4 -");
    Type({Key::Enter});
    EXPECT_EQ(submitted, std::vector<std::string>{"Kv4 -"});
    EXPECT_FALSE(field.IsSelected());
    Type({Key::B});
    EXPECT_EQ(field.GetValue(), "Kv4 -");
}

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
        field.SetValue("");
        field.validation = c.validation;
        field.characterLimit = c.limit;
        field.Insert(c.typed);
        EXPECT_EQ(field.GetValue(), c.kept) << c.typed;
    }
    EXPECT_EQ(changes, 11) << "every case fills the field, every later one empties it first";
    field.characterLimit = 0;
    field.hideInput = true;
    field.SetValue("abc");
    EXPECT_EQ(field.label->GetText(), "***");
}

}  // namespace
