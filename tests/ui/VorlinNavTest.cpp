/*
 * Drives the navigation bar through window changes, AR changes and explicit hiding, and reads the
 * outcome from the direction of its animation player. The bar shows when AR is off and the current
 * window is either none or on its whitelist; otherwise it hides. Because it keeps the last AR
 * state, closing a window cannot bring it back during AR, and while hidden is set a window change
 * plays nothing.
 */
#include "ui/VorlinNav.h"

#include <gtest/gtest.h>

#include "ar/ARButton.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Panel.h"
#include "ui/StartScreens.h"

using namespace Ui;

namespace {

class VorlinNavTest : public ::testing::Test, public Testing::StartScreens {
protected:
    void SetUp() override {
        Build();
        Settle(1);
    }
    [[nodiscard]] VorlinNav& Nav() { return At<VorlinNav>("nav"); }
    [[nodiscard]] WindowBase& Series() { return At<WindowBase>("series_menu"); }
    [[nodiscard]] WindowBase& Login() { return At<WindowBase>("start/login"); }
    // Forward (shown), reverse (hidden), or none when the bar never played.
    [[nodiscard]] std::string Played() {
        // A finished animation no longer reports playing, so the first sighting is latched in
        // played; from then on the direction alone tells the last outcome.
        const Engine::AnimationPlayer& player = *Nav().tweener;
        if (!player.IsPlaying() && !played) {
            return "none";
        }
        played = true;
        return player.IsForward() ? "shown" : "hidden";
    }
    bool played = false;
};

TEST_F(VorlinNavTest, RegistersItselfAndLeavesItsObjectForTheLayoutToShow) {
    EXPECT_EQ(VorlinNav::GetInstance(), &Nav());
    EXPECT_FALSE(Object("nav").IsActiveSelf());
}

TEST_F(VorlinNavTest, ShowsWithoutAWindowOrWithAWhitelistedOneAndWithoutAR) {
    Nav().whitelist.emplace_back(&Login());
    struct Case {
        bool arOn;
        WindowBase* window;
        const char* expected;
    };
    // AR outranks the whitelist: the same login window gives shown with AR off and hidden with AR
    // on.
    const Case cases[] = {
        {false, nullptr, "shown"}, {false, &Series(), "hidden"}, {false, &Login(), "shown"},
        {true, nullptr, "hidden"}, {true, &Login(), "hidden"},
    };
    for (const Case& c : cases) {
        Nav().OnChanged(c.arOn, c.window);
        EXPECT_EQ(Played(), c.expected) << (c.arOn ? "AR on, " : "AR off, ")
                                        << (c.window ? c.window->GetObject().name : "none");
    }
}

TEST_F(VorlinNavTest, FollowsEveryWindowChangeAndTheLastARState) {
    Series().Open();
    EXPECT_EQ(Played(), "hidden");
    Series().Close();
    EXPECT_EQ(Played(), "shown");
    Nav().OnARChanged(true);
    EXPECT_EQ(Played(), "hidden");
    Login().Open();
    // Closing leaves no window open, which would show the bar if AR were off.
    Login().Close();
    EXPECT_EQ(Played(), "hidden") << "AR is still on when the window closes";
}

// The AR button over the room: the bar follows its toggle, and the open window closes.
TEST_F(VorlinNavTest, TheARButtonHidesTheBarAndBringsItBackClosingTheOpenWindow) {
    Ar::ARButton& button = At<Ar::ARButton>("ar/view/button");
    Login().Open();
    button.OnClick();
    // No window is current after either click, so the AR state alone decides between hidden and
    // shown.
    EXPECT_EQ(WindowBase::GetCurrent(), nullptr);
    EXPECT_EQ(Played(), "hidden");
    button.OnClick();
    EXPECT_EQ(Played(), "shown");
}

TEST_F(VorlinNavTest, StaysHiddenWhileHiddenWhateverWindowsOpen) {
    Nav().Hide();
    EXPECT_TRUE(Nav().hidden);
    EXPECT_EQ(Nav().widget->GetAlpha(), 0);
    Series().Open();
    Series().Close();
    Nav().OnChanged(false, nullptr);
    // This also requires that set-up started no animation, since a reverse one would read as
    // hidden.
    EXPECT_EQ(Played(), "none");
    Nav().Show();
    EXPECT_FALSE(Nav().hidden);
    EXPECT_EQ(Nav().widget->GetAlpha(), 1);
    Series().Open();
    EXPECT_EQ(Played(), "hidden");
}

}  // namespace
