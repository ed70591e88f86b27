/*
 * Plays tweens frame by frame and checks the alpha or position they leave on their object, and
 * when they report that they finished. Most tests run a tween on a bare object with a widget; the
 * window tests open a layout whose animation player drives the panel's alpha and the window's
 * position together. Time advances only through the frame calls, so each expected value follows
 * from the number of frames run. Counts have to include the start frame, which shows the starting
 * value without advancing.
 */
#include <gtest/gtest.h>

#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/Widget.h"
#include "support/LogCapture.h"
#include "support/UiScene.h"

namespace {

using Engine::TweenAlpha;
using Engine::TweenPosition;

// 60 frames a second: the frame a tween starts shows its start, then 6 frames are 0.1 s.
constexpr int kTenthOfASecond = 6;
constexpr float kTolerance = 1e-3f;

class TweenTest : public ::testing::Test, public Testing::UiScene {
protected:
    void SetUp() override {
        faded = &world.CreateObject("faded");
        widget = &faded->AddComponent<Engine::Widget>();
    }

    Engine::SceneObject* faded = nullptr;
    Engine::Widget* widget = nullptr;
};

TEST_F(TweenTest, WindowShowsForwardAndHidesInReverse) {
    Open("window");
    Engine::SceneObject& window = At("window");
    auto& player = Get<Engine::AnimationPlayer>("window");
    auto& panel = Get<Engine::Panel>("window");
    int finished = 0;
    player.onFinished.AddListener([&finished] { ++finished; });
    ASSERT_FALSE(window.IsActiveSelf());

    player.PlayForward();
    EXPECT_TRUE(window.IsActiveSelf()) << "activated to play";
    Frame();
    EXPECT_NEAR(panel.GetAlpha(), 0, kTolerance);
    // Six frames are half of the 0.2 s animation. The twelve after them run past its end, which
    // must not report a second finish.
    Frames(kTenthOfASecond);
    EXPECT_NEAR(panel.GetAlpha(), 0.5f, kTolerance);
    EXPECT_NEAR(window.transform.localPosition.y, 330, 0.01f);
    Frames(2 * kTenthOfASecond);
    EXPECT_NEAR(panel.GetAlpha(), 1, kTolerance);
    EXPECT_NEAR(window.transform.localPosition.y, 360, 0.01f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player.IsPlaying());

    // The finish handler stays attached, so the same counter reaches 2 after the reverse.
    player.PlayReverse();
    Frames(1 + kTenthOfASecond);
    EXPECT_NEAR(panel.GetAlpha(), 0.5f, kTolerance);
    EXPECT_TRUE(window.IsActiveSelf());
    Frames(2 * kTenthOfASecond);
    EXPECT_NEAR(panel.GetAlpha(), 0, kTolerance);
    EXPECT_FALSE(window.IsActiveSelf()) << "hidden after the reverse";
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, HidingAClosedWindowStillFinishes) {
    Open("window");
    auto& player = Get<Engine::AnimationPlayer>("window");
    int finished = 0;
    player.onFinished.AddListener([&finished] { ++finished; });
    // The window is already inactive here. The finish is still reported, so code that waits for it
    // before going on does not hang.
    player.PlayReverse();
    Frames(2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(At("window").IsActiveSelf());
}

TEST_F(TweenTest, FinishedHandlersCanBeReplacedOrCleared) {
    int first = 0;
    int second = 0;
    TweenAlpha& fade = TweenAlpha::Begin(*faded, 0.2f, 0);
    fade.onFinished.AddListener([&first] { ++first; });
    // This replaces the listener added just above, which is why the first counter stays at 0.
    fade.SetOnFinished([&second] { ++second; });
    Frames(20);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 0);
    EXPECT_FALSE(fade.IsPlaying());

    // Since the component is reused, its old handlers come along. Without clearing them, the
    // second fade would raise the second counter to 2.
    EXPECT_EQ(&TweenAlpha::Begin(*faded, 0.2f, 1), &fade) << "the object's tween is reused";
    fade.onFinished.RemoveAllListeners();
    Frames(20);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 1);
}

TEST_F(TweenTest, ReverseRunsBackToTheStart) {
    int finished = 0;
    // The slide takes the object's current position, the origin, as its start; that is where the
    // reverse must land exactly.
    TweenPosition& slide = TweenPosition::Begin(*faded, 0.2f, {100, 0, 0});
    slide.onFinished.AddListener([&finished] { ++finished; });
    Frames(20);
    EXPECT_EQ(faded->transform.localPosition, glm::vec3(100, 0, 0));
    slide.PlayReverse();
    Frames(1 + kTenthOfASecond);
    EXPECT_NEAR(faded->transform.localPosition.x, 50, 0.01f);
    Frames(20);
    EXPECT_EQ(faded->transform.localPosition, glm::vec3(0, 0, 0));
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, StylesAndDelays) {
    struct Case {
        const char* what;
        Engine::TweenStyle style;
        float delay;
        int frames;
        float alpha;
        bool playing;
    };
    // A fade from 0 to 1 over 0.2 s; frames counted after the start frame.
    const Case cases[] = {
        {"once, half way", Engine::TweenStyle::Once, 0, kTenthOfASecond, 0.5f, true},
        {"once, done", Engine::TweenStyle::Once, 0, 5 * kTenthOfASecond, 1, false},
        {"loop, again half way", Engine::TweenStyle::Loop, 0, 3 * kTenthOfASecond, 0.5f, true},
        {"ping-pong, half way back", Engine::TweenStyle::PingPong, 0, 3 * kTenthOfASecond, 0.5f,
         true},
        {"ping-pong, back at the start", Engine::TweenStyle::PingPong, 0, 4 * kTenthOfASecond, 0,
         true},
        {"delayed, not yet moving", Engine::TweenStyle::Once, 0.1f, kTenthOfASecond, 0, true},
        {"delayed, half way", Engine::TweenStyle::Once, 0.1f, 2 * kTenthOfASecond, 0.5f, true},
    };
    for (const Case& c : cases) {
        auto& fade = faded->AddComponent<TweenAlpha>();
        fade.from = 0;
        fade.to = 1;
        fade.duration = 0.2f;
        fade.style = c.style;
        fade.delay = c.delay;
        fade.ResetToBeginning();
        fade.PlayForward();
        // The extra frame is the start frame. For example, 18 frames are 0.3 s, or one and a half
        // runs: a loop is half way through its second run, a ping-pong half way back, both at 0.5.
        // With a delay of 0.1 s, 12 frames leave 0.1 s of fading, again 0.5.
        Frames(1 + c.frames);
        EXPECT_NEAR(widget->GetAlpha(), c.alpha, kTolerance) << c.what;
        EXPECT_EQ(fade.IsPlaying(), c.playing) << c.what;
        // Looping tweens never end by themselves; one left in place would go on writing the same
        // widget's alpha during the next case.
        world.DestroyImmediate(fade);
    }
}

TEST_F(TweenTest, ZeroDurationFinishesOnItsFirstFrame) {
    int finished = 0;
    TweenAlpha::Begin(*faded, 0, 0.3f).onFinished.AddListener([&finished] { ++finished; });
    Frame();
    EXPECT_FLOAT_EQ(widget->GetAlpha(), 0.3f);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, FadingAnObjectWithoutAWidgetIsReported) {
    Testing::LogCapture log;
    Engine::SceneObject& bare = world.CreateObject("bare");
    TweenAlpha::Begin(bare, 0.1f, 0);
    // Ten frames cover the whole 0.1 s fade, yet exactly one message is expected: the error is
    // reported once, not on every frame.
    Frames(10);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"TweenAlpha::OnSample(): \"bare\" has no widget or panel "
                                       "to fade; add one to the object"});
}

}  // namespace
