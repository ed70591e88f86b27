/*
 * Drives a scroll view through simulated pointer, wheel and key input and checks where its content
 * ends up. A gesture starts on an entry, whose forwarder hands it to the view; the view moves the
 * content and keeps the scroll bar in step, and dragging the bar moves the content in turn. Each
 * test opens its own copy of the layout and reads the content's local y, which grows from 150
 * towards 450 as the list scrolls to its end. Checks follow input calls directly, so a test adds
 * frames only to let motion play out.
 */
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/DragScrollView.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiEventSystem.h"
#include "support/UiScene.h"

namespace {

using Engine::ScrollView;

// The list layout: a 400 x 300 clipping panel centred at (640, 360) scrolls a grid of six
// 400 x 100 entries. At the start the content's top (y 150 in the panel) is at the panel's top,
// entry 1 is under (640, 360) and entry 2 under (640, 260); the end is 300 pixels further up.
constexpr float kStartY = 150;
constexpr float kEndY = 450;
constexpr glm::vec2 kEntry1{640, 360};
constexpr glm::vec2 kEntry2{640, 260};
constexpr float kTolerance = 0.02f;

class ScrollViewTest : public ::testing::Test, public Testing::UiScene {
protected:
    void SetUp() override { Open("list"); }

    [[nodiscard]] ScrollView& View() { return Get<ScrollView>("list"); }
    [[nodiscard]] float ContentY() { return At("list/content").transform.localPosition.y; }
    [[nodiscard]] Engine::ScrollBar& Bar() { return Get<Engine::ScrollBar>("scrollbar"); }
    // Resets the shared counter and hooks the entry. Clicks arrive only after this returns, so
    // tests read the clicks member once the gesture is over.
    int CountClicks(const std::string& entry) {
        clicks = 0;
        Get<Engine::Button>("list/content/" + entry).SetOnClick([this] { ++clicks; });
        return clicks;
    }

    int clicks = 0;
};

TEST_F(ScrollViewTest, LayoutWiresTheCopysOwnContentAndBar) {
    EXPECT_EQ(View().GetContent(), &At("list/content"));
    EXPECT_EQ(View().verticalScrollBar.Get(), &Bar());
    EXPECT_FLOAT_EQ(ContentY(), kStartY);
    // Entry 3 sits three rows of 100 below the first: 3 x -100 = -300.
    EXPECT_FLOAT_EQ(At("list/content/entry3").transform.localPosition.y, -300)
        << "the grid placed its entries";
}

TEST_F(ScrollViewTest, PressOnAnEntryBecomesADragThatScrollsTheList) {
    CountClicks("entry1");
    Press(kEntry1);
    MoveTo(kEntry1 + glm::vec2(0, 3));
    EXPECT_FLOAT_EQ(ContentY(), kStartY) << "within the threshold nothing moves";
    MoveTo(kEntry1 + glm::vec2(0, 100));
    EXPECT_TRUE(Engine::UiEventSystem::Of(world).IsDragging());
    EXPECT_NEAR(ContentY(), kStartY + 100, kTolerance) << "the whole movement since the press";
    MoveTo(kEntry1 + glm::vec2(0, 120));
    EXPECT_NEAR(ContentY(), kStartY + 120, kTolerance);
    Release();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViewTest, SmallMovementIsAClickOnTheEntry) {
    CountClicks("entry1");
    Press(kEntry1);
    MoveTo(kEntry1 + glm::vec2(0, 4));
    Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(ContentY(), kStartY);
}

TEST_F(ScrollViewTest, FlickCoastsOnAndSpringsBackFromTheEnd) {
    int stopped = 0;
    View().onStoppedMoving.AddListener([&stopped] { ++stopped; });
    Press(kEntry2);
    MoveTo(kEntry2 + glm::vec2(0, 100));
    Release();
    // The drag left the content at 150 + 100 = 250, so passing 300 within five frames takes at
    // least 50 pixels of coasting.
    Frames(5);
    EXPECT_GT(ContentY(), kStartY + 150) << "the content coasts after the release";
    Frames(240);
    EXPECT_NEAR(ContentY(), kEndY, kTolerance) << "and settles at the end";
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(View().IsMoving());
    EXPECT_NEAR(Bar().GetValue(), 1, 1e-3);
}

TEST_F(ScrollViewTest, DragPastTheStartStretchesThenSpringsBack) {
    Press(kEntry1);
    MoveTo(kEntry1 - glm::vec2(0, 60));
    EXPECT_NEAR(ContentY(), kStartY - 60, kTolerance);
    // The first 60 pixels began inside the range and count in full. The next 60 begin past the
    // edge and count half: 60 + 30 = 90.
    MoveTo(kEntry1 - glm::vec2(0, 120));
    EXPECT_NEAR(ContentY(), kStartY - 90, kTolerance) << "past the edge at half speed";
    Release();
    Frames(240);
    EXPECT_NEAR(ContentY(), kStartY, kTolerance);
}

TEST_F(ScrollViewTest, MomentumOnlyStopsAtTheEdge) {
    View().dragEffect = Engine::ScrollDragEffect::Momentum;
    Press(kEntry1);
    MoveTo(kEntry1 - glm::vec2(0, 60));
    EXPECT_FLOAT_EQ(ContentY(), kStartY) << "no stretching without the spring";
    MoveTo(kEntry1 + glm::vec2(0, 100));
    Release();
    Frames(240);
    EXPECT_NEAR(ContentY(), kEndY, kTolerance);
}

TEST_F(ScrollViewTest, WheelOverAnEntryScrollsWithinTheEnds) {
    struct Step {
        float wheel;
        float contentY;
    };
    // The steps build on each other. One wheel unit is 40 pixels and negative values scroll
    // towards the end. The third step is already at the start and stays there; -20 would ask for
    // 800 pixels but stops after 300.
    const Step steps[] = {{-1, kStartY + 40}, {1, kStartY}, {1, kStartY}, {-20, kEndY}};
    for (const Step& step : steps) {
        Wheel(kEntry1, step.wheel);
        EXPECT_NEAR(ContentY(), step.contentY, kTolerance) << "after a wheel of " << step.wheel;
    }
}

TEST_F(ScrollViewTest, ArrowKeysPanTheHoveredList) {
    // The keys act on the hovered object, so the pointer has to be over the list first.
    MoveTo(kEntry1);
    input.KeyDown(Engine::Key::DownArrow);
    Frames(6);
    input.KeyUp(Engine::Key::DownArrow);
    Frame();
    // Down shows what lies below: 0.1 s at the event system's pan speed.
    EXPECT_NEAR(ContentY(), kStartY + Engine::UiEventSystem::kDefaultPanSpeed * 0.1f, 0.01f);
}

TEST_F(ScrollViewTest, DragAmountPlacesTheContentAndTheBar) {
    View().SetDragAmount(0, 1, true);
    EXPECT_NEAR(ContentY(), kEndY, kTolerance);
    EXPECT_NEAR(View().GetDragAmount().y, 1, 1e-4);
    EXPECT_NEAR(Bar().barSize, 0.5f, 1e-4) << "half the content is visible";

    View().SetDragAmount(0, 0.5f, true);
    EXPECT_NEAR(ContentY(), (kStartY + kEndY) / 2, kTolerance);
    EXPECT_NEAR(Bar().GetValue(), 0.5f, 1e-4);

    View().ResetPosition();
    EXPECT_NEAR(ContentY(), kStartY, kTolerance);
    // The bar's track spans y 210..510; at the start the visible half is its top half.
    const Engine::Rect bar = Get<Engine::Sprite>("scrollbar/bar").GetVirtualRect();
    EXPECT_NEAR(bar.yMin(), 360, kTolerance);
    EXPECT_NEAR(bar.yMax(), 510, kTolerance);
}

TEST_F(ScrollViewTest, PressingTheBarScrollsTheList) {
    // The bar is 150 long on a 300 track, so its middle can only travel between y 435 (value 0)
    // and 285 (value 1). Pressing at 215 asks for less than 285 and is held at 1; y 360 gives (435
    // - 360) / 150 = 0.5.
    Press({900, 215});
    EXPECT_NEAR(ContentY(), kEndY, kTolerance);
    // The pointer holds the middle of the bar: at the track's middle the list is half way.
    MoveTo({900, 360});
    Release();
    EXPECT_NEAR(Bar().GetValue(), 0.5f, 1e-4);
    EXPECT_NEAR(ContentY(), (kStartY + kEndY) / 2, kTolerance);
}

TEST_F(ScrollViewTest, DisabledForwarderLeavesTheListAlone) {
    Get<Engine::DragScrollView>("list/content/entry1").SetEnabled(false);
    Press(kEntry1);
    MoveTo(kEntry1 + glm::vec2(0, 100));
    Release();
    EXPECT_FLOAT_EQ(ContentY(), kStartY);
}

TEST_F(ScrollViewTest, ReleaseEndsThePressEvenWhenTheForwarderWasDisabledMidDrag) {
    Press(kEntry1);
    MoveTo(kEntry1 + glm::vec2(0, 50));
    ASSERT_TRUE(View().IsPressed());
    // A product spawned from the entry takes the gesture over.
    Get<Engine::DragScrollView>("list/content/entry1").SetEnabled(false);
    // These 30 pixels no longer reach the view, so the content keeps the 50 it had; the release
    // must still reach it, or it would stay pressed.
    MoveTo(kEntry1 + glm::vec2(0, 80));
    EXPECT_NEAR(ContentY(), kStartY + 50, kTolerance);
    Release();
    EXPECT_FALSE(View().IsPressed());
}

}  // namespace
