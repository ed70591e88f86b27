/*
 * Drives the popup of the screens layout through ShowPopup() and through clicks at screen
 * positions, then reads back its labels and visibility. ShowPopup() is called in two forms, with
 * and without a cancel text, and each call replaces the stored action. OK hides the popup and runs
 * that action, while cancel just hides it. Showing and hiding are animated, so the tests let
 * frames pass before they check what is visible. The last two tests also read the log, for missing
 * variables and for a missing animation player.
 */
#include "ui/GenericPopup.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "dvar/DVarString.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Label.h"
#include "server/Extensions.h"
#include "support/LogCapture.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Dvar;
using namespace Ui;

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The popup layout: a 500 x 300 panel centred on the screen, cancel at (540, 260) and OK at
// (740, 260), both 160 x 50. The layout binds OK to OnOk itself and leaves cancel to the popup.
constexpr glm::vec2 kCancel{540, 260};
constexpr glm::vec2 kOk{740, 260};

class GenericPopupTest : public ::testing::Test, public Testing::UiScene {
protected:
    GenericPopupTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override { Open("popup"); }

    [[nodiscard]] GenericPopup& Popup() { return Get<GenericPopup>("popup"); }
    [[nodiscard]] std::string Text(const std::string& path) {
        return Get<Engine::Label>("popup/panel/" + path).GetText();
    }
    // Looks at the whole chain of parents, so the panel counts as shown just when everything above
    // it is active too.
    [[nodiscard]] bool Shown() { return At("popup/panel").IsActiveInHierarchy(); }
    [[nodiscard]] bool CancelShown() { return At("popup/panel/cancel").IsActiveInHierarchy(); }
    // Gives the show or hide animation time to end; Shown() and CancelShown() are read after it.
    void Settle() { Frames(30); }

    int okRuns = 0;
};

TEST_F(GenericPopupTest, OkHidesThePopupAndRunsTheActionOncePerPress) {
    EXPECT_EQ(GenericPopup::GetInstance(), &Popup());
    Popup().ShowPopup("Clear scene", "Remove every product?", "No", "Yes", [this] { ++okRuns; });
    Settle();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Text("title"), "Clear scene");
    EXPECT_EQ(Text("text"), "Remove every product?");
    EXPECT_EQ(Text("cancel/label"), "No");
    EXPECT_EQ(Text("ok/label"), "Yes");
    EXPECT_TRUE(CancelShown());

    Click(kOk);
    // Checked before Settle(): the action runs within the click and does not wait for the popup to
    // disappear.
    EXPECT_EQ(okRuns, 1);
    Settle();
    EXPECT_FALSE(Shown());

    // The action is kept: a second press runs it again.
    Popup().OnOk();
    EXPECT_EQ(okRuns, 2);
}

TEST_F(GenericPopupTest, CancelHidesThePopupWithoutRunningTheAction) {
    Popup().ShowPopup("Clear scene", "Remove every product?", "No", "Yes", [this] { ++okRuns; });
    Settle();
    Click(kCancel);
    Settle();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(okRuns, 0);
}

TEST_F(GenericPopupTest, OneButtonPopupHidesCancelUntilTheNextTwoButtonPopup) {
    // Shown first to leave a cancel text and an action behind, so that the one-button popup has
    // something to keep and something to replace.
    Popup().ShowPopup("First", "One", "Cancel one", "OK one", [this] { ++okRuns; });
    Settle();
    Popup().ShowPopup("Blocked", "This position is taken", "OK", nullptr);
    Settle();
    EXPECT_FALSE(CancelShown());
    EXPECT_EQ(Text("cancel/label"), "Cancel one") << "the cancel text is left as it was";
    EXPECT_EQ(Text("title"), "Blocked");
    EXPECT_FALSE(Popup().HasOkAction()) << "each show replaces the action";
    // OK without an action still has to work as a button: it hides the popup, and the earlier
    // action must not run.
    Click(kOk);
    EXPECT_EQ(okRuns, 0);
    Settle();

    Popup().ShowPopup("Again", "Two", "Back", "Go", [this] { ++okRuns; });
    Settle();
    EXPECT_TRUE(CancelShown());
    EXPECT_EQ(Text("cancel/label"), "Back");
}

TEST_F(GenericPopupTest, TextsReadThroughDynamicVariablesFallBackWhenMissing) {
    DVarContainer container;
    container.data = Ostrum::ServerUtilities::Extensions::ReadRecord<DVarData>(
        R"({"success":true,"variables":[{"key":"POPUP_TITLE","value":"Ryd scenen","type":0}]})",
        "test");
    // The container is a local passed by address, so it is unset again below, before it goes out
    // of scope. The labels already hold their texts by then.
    DVar::SetContainer(&container);
    Testing::LogCapture log;
    const DVarString title{"POPUP_TITLE", "Clear scene"};
    const DVarString body{"POPUP_TEXT", "Remove every product?"};
    Popup().ShowPopup(title, body, DVarString{"POPUP_OK", "OK"}, nullptr);
    DVar::SetContainer(nullptr);
    EXPECT_EQ(Text("title"), "Ryd scenen");
    EXPECT_EQ(Text("text"), "Remove every product?");
    EXPECT_EQ(Text("ok/label"), "OK");
    // One warning for each of the two missing keys, in either order. POPUP_TITLE is found and must
    // not add a third.
    EXPECT_THAT(log.Warnings(), UnorderedElementsAre("DVar: No value found for key: POPUP_TEXT",
                                                     "DVar: No value found for key: POPUP_OK"));
}

TEST_F(GenericPopupTest, APopupWithoutAnimationSaysWhatToSet) {
    // Without the animation player the call must return normally and log exactly one warning.
    Popup().tweener = nullptr;
    Testing::LogCapture log;
    Popup().ShowPopup("Title", "Text", "OK", nullptr);
    EXPECT_THAT(log.Warnings(),
                ElementsAre("GenericPopup::ShowPopup(): popup has no tweener; set its tweener to "
                            "the popup's animation player so the popup can show and hide"));
}

}  // namespace
