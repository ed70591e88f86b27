/*
 * Drives two scroll lists with the wheel, drags and arrow keys to check which list an entry
 * scrolls and when it looks for one. An entry either finds the scroll view above it by itself or
 * keeps one that was authored or set by code. The outcome is read from the height of each list's
 * content, or from the scroll view the entry has cached.
 */
#include "ui/UIDragScrollViewConstrained.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/ui/ScrollView.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Ui;

namespace {

using Engine::ScrollView;

// The lists layout: list A (400 x 300 at (400, 360)) starts with its entries "constrained"
// under (400, 460), "plain" (a DragScrollView) under (400, 360) and "legacy" under (400, 260);
// list B (300 x 300 at (900, 360)) has plain entries. Each content's start is y 150.
constexpr glm::vec2 kConstrained{400, 460};
constexpr glm::vec2 kPlain{400, 360};
constexpr glm::vec2 kLegacy{400, 260};
constexpr float kStartY = 150;
constexpr float kTolerance = 0.02f;

class UIDragScrollViewConstrainedTest : public ::testing::Test, public Testing::UiScene {
protected:
    UIDragScrollViewConstrainedTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override {
        // One more frame after opening, so the tests start from settled lists.
        Open("lists");
        Frame();
    }

    [[nodiscard]] float ContentY(const std::string& list) {
        return At(list + "/content").transform.localPosition.y;
    }
    [[nodiscard]] UIDragScrollViewConstrained& Entry(const std::string& name) {
        return Get<UIDragScrollViewConstrained>("listA/content/" + name);
    }
    // Moves in two halves, so the drag is seen as a movement in progress and not as a single jump.
    // The content should follow by the full distance: 60 takes it from 150 to 210.
    void DragUp(glm::vec2 from, float distance) {
        Press(from);
        MoveTo(from + glm::vec2(0, distance / 2));
        MoveTo(from + glm::vec2(0, distance));
        Release();
    }
};

TEST_F(UIDragScrollViewConstrainedTest, TheWheelOverAConstrainedEntryLeavesItsListAlone) {
    Wheel(kConstrained, -1);
    EXPECT_NEAR(ContentY("listA"), kStartY, kTolerance);
    // The same wheel over a plain drag entry of the same list does scroll it.
    Wheel(kPlain, -1);
    // One wheel notch moves the content by 40, from 150 to 190, which shows that the wheel works
    // here and that the entry above really held it back.
    EXPECT_NEAR(ContentY("listA"), kStartY + 40, kTolerance);
}

TEST_F(UIDragScrollViewConstrainedTest, DragsAndPansOnAConstrainedEntryScrollItsList) {
    EXPECT_EQ(Entry("constrained").GetCachedScrollView(), &Get<ScrollView>("listA"));
    EXPECT_TRUE(Entry("constrained").IsAutoFind());
    DragUp(kConstrained, 60);
    EXPECT_NEAR(ContentY("listA"), kStartY + 60, kTolerance);

    MoveTo(kConstrained - glm::vec2(0, 60));
    input.KeyDown(Engine::Key::DownArrow);
    Frames(6);
    input.KeyUp(Engine::Key::DownArrow);
    Frame();
    EXPECT_GT(ContentY("listA"), kStartY + 60) << "the arrow keys pan the list";
}

TEST_F(UIDragScrollViewConstrainedTest, TheLegacyReferenceBecomesTheScrollViewItDrives) {
    // The entry lies in list A but names list B, so dragging it must move B's content and leave
    // A's where it was.
    UIDragScrollViewConstrained& legacy = Entry("legacy");
    EXPECT_EQ(legacy.scrollView.Get(), &Get<ScrollView>("listB"));
    EXPECT_FALSE(legacy.legacyScrollView);
    EXPECT_FALSE(legacy.IsAutoFind()) << "an authored scroll view is kept";
    DragUp(kLegacy, 60);
    EXPECT_NEAR(ContentY("listB"), kStartY + 60, kTolerance);
    EXPECT_NEAR(ContentY("listA"), kStartY, kTolerance);
}

TEST_F(UIDragScrollViewConstrainedTest, AnEntryMovedToAnotherListFindsItOnRelease) {
    UIDragScrollViewConstrained& entry = Entry("constrained");
    entry.GetObject().SetParent(&At("listB/content"), false);
    // Moving the entry does not by itself promise a new lookup; the press and release give it the
    // occasion, and it goes on finding its list by itself afterwards.
    entry.OnUiPress(true);
    entry.OnUiPress(false);
    EXPECT_EQ(entry.GetCachedScrollView(), &Get<ScrollView>("listB"));
    EXPECT_TRUE(entry.IsAutoFind());
}

TEST_F(UIDragScrollViewConstrainedTest, AScrollViewSetByCodeIsKeptAfterARelease) {
    UIDragScrollViewConstrained& entry = Entry("constrained");
    // The entry is still inside list A. If the release searched its parents again, it would go
    // back to A, so assigning a different scroll view has to switch the search off.
    entry.scrollView = &Get<ScrollView>("listB");
    entry.OnUiPress(true);
    entry.OnUiPress(false);
    EXPECT_EQ(entry.GetCachedScrollView(), &Get<ScrollView>("listB"));
    EXPECT_FALSE(entry.IsAutoFind());
}

}  // namespace
