/*
 * Sends simulated mouse, wheel and touch input to a layout of overlapping buttons and checks which
 * object receives it. A raycast picks the topmost widget that accepts the pointer; hover, press,
 * drag, selection and click all follow from that pick, and the button turns them into a state, a
 * sprite and a tint. The tests look at the result from three sides: the event system itself, the
 * query interface through which other code asks about the UI, and the handlers on the objects. The
 * press position matters throughout, because moving too far from it turns a press into a drag.
 */
#include "platform/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiQueryService.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/Widget.h"
#include "support/UiScene.h"

namespace {

using Engine::ButtonState;
using Engine::SceneObject;
using Engine::UiEventSystem;
using Engine::UiQueryService;

// In the buttons layout (one virtual pixel per screen pixel): the OK button spans x 440..640,
// the cancel button (drawn over it) x 540..740, both y 230..290; the window panel behind them
// x 340..940, y 160..560.
constexpr glm::vec2 kOnlyOk{480, 260};
// Inside the overlap, x 540..640, where both buttons contain the point and drawing order decides.
constexpr glm::vec2 kOkUnderCancel{600, 260};
// Within the cancel button's x range but above its top edge at y 290, so only the window is hit.
constexpr glm::vec2 kWindowOnly{700, 330};
constexpr glm::vec2 kNothing{100, 100};

// Records what a per-frame hook sees on the frame the pointer goes down, as the core's pointer
// router does.
class PressProbe final : public Engine::Component {
    KORVAN_OBJECT(PressProbe, Engine::Component)
public:
    bool sawPress = false;
    // Stays null both before a press and when a press selects nothing, so check sawPress first.
    SceneObject* selectedOnPressFrame = nullptr;

protected:
    void OnFrame() override {
        Engine::World& world = *GetWorld();
        if (Engine::Input::StateOf(world).GetMouseButtonDown(0)) {
            sawPress = true;
            // Reads the selection in the very frame of the press; it is right only if the event
            // system has handled the pointer before this hook runs.
            selectedOnPressFrame = UiQueryService::Of(world).GetSelectedObject();
        }
    }
};

class UiEventSystemTest : public ::testing::Test, public Testing::UiScene {
protected:
    void SetUp() override { Open("buttons"); }

    [[nodiscard]] UiEventSystem& Events() { return UiEventSystem::Of(world); }
    // Turns a miss into the text "(none)", so that hits and misses can be compared in one table.
    [[nodiscard]] std::string NameUnder(glm::vec2 point) {
        const Engine::Widget* hit = Events().Raycast(point);
        return hit ? hit->GetObject().name : "(none)";
    }
};

TEST_F(UiEventSystemTest, ButtonClickRunsTheClickHandlersOnce) {
    Engine::Button& ok = Get<Engine::Button>("window/ok");
    int first = 0;
    int second = 0;
    ok.SetOnClick([&first] { ++first; });
    Click(kOnlyOk);
    EXPECT_EQ(first, 1);

    // Code replaces the handlers.
    ok.SetOnClick([&second] { ++second; });
    // Press and release are split here to show that the press alone runs no handler.
    Press(kOnlyOk);
    EXPECT_EQ(second, 0) << "a click needs the release";
    Release();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(UiQueryService::Of(world).GetSelectedObject(), &At("window/ok"));
}

TEST_F(UiEventSystemTest, PressThatLeavesTheButtonIsNoClick) {
    Engine::Button& ok = Get<Engine::Button>("window/ok");
    int clicks = 0;
    ok.SetOnClick([&clicks] { ++clicks; });

    Press(kOnlyOk);
    // An offset of (4, 3) has length 5, the longest movement tested that still clicks; the 6
    // pixels further down start a drag.
    MoveTo(kOnlyOk + glm::vec2(4, 3));
    Release();
    EXPECT_EQ(clicks, 1) << "five pixels of movement are still a click";

    Press(kOnlyOk);
    MoveTo(kOnlyOk + glm::vec2(0, 6));
    EXPECT_TRUE(Events().IsDragging());
    // Once begun, a drag lasts until the release. Returning to the press position does not make it
    // a click again.
    MoveTo(kOnlyOk);
    Release();
    EXPECT_EQ(clicks, 1) << "a press that became a drag does not click, even back on the button";
    EXPECT_FALSE(Events().IsDragging());
}

TEST_F(UiEventSystemTest, TopmostWidgetTakesThePointer) {
    struct Case {
        glm::vec2 point;
        const char* object;
    };
    const Case cases[] = {
        {kOnlyOk, "ok"},
        {kOkUnderCancel, "cancel"},
        {kWindowOnly, "window"},
        {kNothing, "(none)"},
        // The faded button (alpha 0) lets the pointer through to the window.
        {{840, 460}, "window"},
        // Inside the clipping strip, and outside it over the rest of the same sprite.
        {{230, 650}, "half"},
        {{270, 650}, "(none)"},
        // The caption label takes no pointer: its button does.
        {{540, 260}, "cancel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameUnder(c.point), c.object) << "at " << c.point.x << ", " << c.point.y;
    }
}

TEST_F(UiEventSystemTest, HoverFollowsThePointerAndTheButtonShowsItsState) {
    Engine::Button& ok = Get<Engine::Button>("window/ok");
    Engine::Sprite& sprite = Get<Engine::Sprite>("window/ok");
    const Engine::UiQueries& ui = UiQueryService::Of(world);

    MoveTo(kOnlyOk);
    EXPECT_EQ(ui.GetHoveredObject(), &At("window/ok"));
    EXPECT_EQ(ok.GetState(), ButtonState::Hover);
    EXPECT_EQ(sprite.spriteName, "button_hover");
    EXPECT_EQ(sprite.color, ok.hoverColor);

    Press(kOnlyOk);
    EXPECT_EQ(ok.GetState(), ButtonState::Pressed);
    EXPECT_EQ(sprite.spriteName, "button_pressed");
    EXPECT_EQ(sprite.color, ok.pressedColor);

    // The button is still held here. Hover moves on to the window, while the pressed look needs
    // the pointer to be over the button.
    MoveTo(kWindowOnly);
    EXPECT_EQ(ui.GetHoveredObject(), &At("window"));
    EXPECT_EQ(ok.GetState(), ButtonState::Normal) << "dragged off, the press shows nothing";
    Release();
    EXPECT_EQ(sprite.spriteName, "button");

    MoveTo(kNothing);
    EXPECT_EQ(ui.GetHoveredObject(), nullptr);
    // The fall-through object answers wherever no widget is hit, so it is set only after the null
    // result has been checked.
    Events().SetFallThroughObject(root);
    MoveTo(kNothing + glm::vec2(1, 0));
    EXPECT_EQ(ui.GetHoveredObject(), root);
    EXPECT_EQ(ui.GetFallThroughObject(), root);
}

TEST_F(UiEventSystemTest, AButtonTintsTheColourABindingGaveItsTargetAfterwards) {
    Engine::Button& ok = Get<Engine::Button>("window/ok");
    Engine::Sprite& sprite = Get<Engine::Sprite>("window/ok");
    ok.hoverColor = {0.5f, 0.5f, 0.5f, 1};
    // A dynamic colour arrives while the button shows its normal state.
    sprite.color = {0.2f, 0.4f, 0.6f, sprite.color.a};
    MoveTo(kOnlyOk);
    // The tint multiplies by channel: 0.5 x (0.2, 0.4, 0.6) = (0.1, 0.2, 0.3), and a hover alpha
    // of 1 keeps the sprite's alpha. The button has to start from the sprite's present colour; one
    // remembered from when the layout opened would overwrite the binding's.
    EXPECT_EQ(sprite.color, (Engine::Color{0.1f, 0.2f, 0.3f, sprite.color.a}));
    MoveTo(kNothing);
    EXPECT_EQ(sprite.color, (Engine::Color{0.2f, 0.4f, 0.6f, sprite.color.a}))
        << "the new colour stays the button's own";
}

TEST_F(UiEventSystemTest, AnswersTheCoresQuestions) {
    const Engine::UiQueries& ui = UiQueryService::Of(world);
    // The cast matters: the interface part of an object may lie at a different address than the
    // object itself, so both sides are compared as the interface.
    EXPECT_EQ(&ui, static_cast<Engine::UiQueries*>(&Events()));
    EXPECT_EQ(ui.GetUiRoot(), root);
    EXPECT_TRUE(ui.HasUiRootAncestor(At("window/ok/caption")));
    // A root counts as its own ancestor.
    EXPECT_TRUE(ui.HasUiRootAncestor(*root));
    EXPECT_FALSE(ui.HasUiRootAncestor(world.CreateObject("room")));

    MoveTo({123, 45});
    EXPECT_EQ(ui.GetLastPointerPosition(), glm::vec2(123, 45));

    // A press over nothing selects the fall-through object (none until one is set).
    Click(kNothing);
    EXPECT_EQ(ui.GetSelectedObject(), nullptr);
    Events().SetFallThroughObject(root);
    Click(kNothing);
    EXPECT_EQ(ui.GetSelectedObject(), root);
}

TEST_F(UiEventSystemTest, WidgetsOfARootInTheWorldTakeNoPointer) {
    // Over the whole screen in its own units, and created last, so it would be on top.
    SceneObject& inRoom = world.CreateObject("InRoom", root);
    inRoom.AddComponent<Engine::UiRoot>().inWorld = true;
    SceneObject& label = world.CreateObject("Label", &inRoom);
    auto& sprite = label.AddComponent<Engine::Sprite>();
    // The sprite accepts the pointer and covers both test points, so only its root being in the
    // world can explain why it is passed over.
    sprite.interactive = true;
    sprite.width = 2000;
    sprite.height = 2000;
    Frame();
    EXPECT_EQ(NameUnder(kNothing), "(none)");
    EXPECT_EQ(NameUnder(kOnlyOk), "ok");
}

TEST_F(UiEventSystemTest, PerFrameHooksSeeThePressOfTheirOwnFrame) {
    auto& probe = world.CreateObject("probe").AddComponent<PressProbe>();
    // Lets the probe run once without a press, so that what it records comes from the press below.
    Frame();
    Press(kOnlyOk);
    ASSERT_TRUE(probe.sawPress);
    EXPECT_EQ(probe.selectedOnPressFrame, &At("window/ok"));
}

TEST_F(UiEventSystemTest, WheelGoesToTheHoveredObject) {
    Engine::EventTrigger& trigger = Get<Engine::EventTrigger>("strip/half");
    std::vector<float> scrolled;
    trigger.onScroll.AddListener([&scrolled](float amount) { scrolled.push_back(amount); });
    Wheel({230, 650}, 2);
    Wheel(kOnlyOk, 1);
    // The braces make a list with the single element 2, not two elements. The amount arrives
    // unchanged, and the wheel over the OK button adds nothing.
    EXPECT_EQ(scrolled, std::vector<float>{2});
}

TEST_F(UiEventSystemTest, PressesMoveTheSelection) {
    Engine::EventTrigger& trigger = Get<Engine::EventTrigger>("strip/half");
    std::vector<std::string> seen;
    trigger.onSelect.AddListener([&seen] { seen.push_back("select"); });
    trigger.onDeselect.AddListener([&seen] { seen.push_back("deselect"); });
    trigger.onPress.AddListener([&seen] { seen.push_back("press"); });
    trigger.onRelease.AddListener([&seen] { seen.push_back("release"); });
    trigger.onClick.AddListener([&seen] { seen.push_back("click"); });
    // The first click gives the whole sequence: selection comes before the press handler, and the
    // release before the click. The second click lands on another object and adds only the
    // deselect.
    Click({230, 650});
    Click(kOnlyOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"select", "press", "release", "click", "deselect"}));
}

TEST_F(UiEventSystemTest, DisabledButtonTakesThePressButNeverClicks) {
    Engine::Button& ok = Get<Engine::Button>("window/ok");
    int clicks = 0;
    ok.SetOnClick([&clicks] { ++clicks; });
    ok.SetIsEnabled(false);
    // The colour changes within the call; no frame has run yet.
    EXPECT_EQ(Get<Engine::Sprite>("window/ok").color, ok.disabledColor);
    Click(kOnlyOk);
    EXPECT_EQ(clicks, 0);
    // A disabled button still blocks what lies behind it and takes the selection; only its click
    // is withheld.
    EXPECT_EQ(UiQueryService::Of(world).GetSelectedObject(), &At("window/ok"));
    EXPECT_EQ(ok.GetState(), ButtonState::Disabled);
}

TEST_F(UiEventSystemTest, TapOnAButtonClicksAndTheLiftedFingerHoversNothing) {
    int clicks = 0;
    Get<Engine::Button>("window/ok").SetOnClick([&clicks] { ++clicks; });
    input.TouchBegin(1, kOnlyOk);
    Frame();
    EXPECT_EQ(UiQueryService::Of(world).GetHoveredObject(), &At("window/ok"));
    // Two pixels of drift stay within the click distance. With the finger gone there is no pointer
    // left to hover, so the button returns to normal instead of showing its hover state.
    input.TouchEnd(1, kOnlyOk + glm::vec2(2, 0));
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UiQueryService::Of(world).GetHoveredObject(), nullptr);
    EXPECT_EQ(Get<Engine::Button>("window/ok").GetState(), ButtonState::Normal);
}

// Uses no fixture, because the fixture's set-up opens the layout and the answers from before that
// could not be seen.
TEST(UiEventSystemLifetimeTest, ReplacesEarlierAnswersOnceARootExists) {
    Testing::UiScene scene;
    Engine::UiQueries* plain = &scene.ui;
    EXPECT_EQ(&UiQueryService::Of(scene.world), plain);
    // Opening the layout brings in a root, and its event system takes over the service. A
    // reference fetched before this point would still lead to the earlier object, so fetch it
    // again afterwards.
    scene.Open("buttons");
    EXPECT_EQ(&UiQueryService::Of(scene.world),
              static_cast<Engine::UiQueries*>(&UiEventSystem::Of(scene.world)));
}

}  // namespace
