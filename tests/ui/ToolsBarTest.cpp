// The tools bar over the room: centred in what the product menu and an open card leave free, on
// the desktop and on a phone, and shown only with the product menu; its dimension-line button
// shows the measurer's state, and its undo and redo buttons step the history and are dimmed while
// there is nothing to step.

#include <memory>

#include <gtest/gtest.h>

#include "core/Measurer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRoot.h"
#include "support/TestWorld.h"
#include "ui/MeasurerToggle.h"
#include "ui/ToolsBar.h"
#include "ui/UndoButtons.h"
#include "undo/ActionCommand.h"
#include "undo/RuntimeUndo.h"

using namespace Ui;
using StandardConfigurator::RuntimeUndo;

namespace {

// A screen root as the application's: 480 virtual pixels on the short side.
class ToolsBarTest : public ::testing::Test, public Testing::TestWorld {
protected:
    ToolsBarTest() {
        Engine::SceneObject& rootObject = world.CreateObject("UI");
        auto& root = rootObject.AddComponent<Engine::UiRoot>();
        // The short side counts 480 units, so 1280 x 720 is divided by 1.5 to about 853 x 480, and
        // 390 x 844 becomes 480 wide.
        root.referenceResolution = {480, 480};
        // The product menu down the left, 184 wide; a card on the right, 288 wide.
        menu = &Widget(rootObject, "menu");
        menu->SetAnchors(nullptr, 0, 0, 0, 0);
        // The last two numbers of an anchor are a fraction of the parent's size and an offset.
        // Here 0 and 184 put the right edge 184 from the parent's left; the card's 1 and -300 put
        // its left edge 300 from the parent's right.
        menu->rightAnchor = {true, {}, 0, 184};
        card = &Widget(rootObject, "card");
        card->SetAnchors(nullptr, 0, 12, -12, -64);
        card->leftAnchor = {true, {}, 1, -300};
        // The card starts closed, so a test that needs it has to activate it.
        card->GetObject().SetActive(false);
        Engine::SceneObject& tools = world.CreateObject("tools", &rootObject);
        bar = &Widget(tools, "bar");
        bar->SetSize(286, 64);
        // The component sits on the parent and not on the bar it hides, so its own object stays
        // active and it can show the bar again.
        toolsBar = &tools.AddComponent<ToolsBar>();
        toolsBar->bar = bar;
        toolsBar->menu = menu;
        toolsBar->cards = {card};
    }
    Engine::Widget& Widget(Engine::SceneObject& parent, const char* name) {
        return world.CreateObject(name, &parent).AddComponent<Engine::Widget>();
    }
    // Anchors settle in one frame's layout, the bar follows in the next.
    void Settle() {
        Frame();
        Frame();
    }

    Engine::Widget* menu = nullptr;
    Engine::Widget* card = nullptr;
    Engine::Widget* bar = nullptr;
    ToolsBar* toolsBar = nullptr;
};

TEST_F(ToolsBarTest, CentresInTheRoomLeftFreeAtTheBottom) {
    struct Case {
        const char* name;
        int width, height;
        bool cardOpen;
        float centre;
    };
    // On the desktop the free room runs from 184 to 853.3, centre 518.7; the open card ends it at
    // 553.3, which still leaves 369 for the 286 wide bar. On the phone 184 to 480 leaves 296,
    // centre 332. There the card would begin at 480 - 300 = 180, left of the menu's edge, so it is
    // disregarded and the centre stays at 332.
    const Case cases[] = {
        {"desktop", 1280, 720, false, (184 + 1280 / 1.5f) / 2},
        {"desktop beside the card", 1280, 720, true, (184 + 1280 / 1.5f - 300) / 2},
        {"phone", 390, 844, false, (184 + 480) / 2.0f},
        {"phone, too narrow beside the card", 390, 844, true, (184 + 480) / 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.SetScreenSize(c.width, c.height);
        card->GetObject().SetActive(c.cardOpen);
        Settle();
        ASSERT_TRUE(bar->GetObject().IsActiveSelf());
        const Engine::Rect rect = bar->GetVirtualRect();
        EXPECT_NEAR(rect.x + rect.width / 2, c.centre, 0.01f);
        // Virtual y runs upwards from the bottom of the screen, so the rectangle's y is the gap
        // below the bar.
        EXPECT_NEAR(rect.y, toolsBar->margin, 0.01f);
        EXPECT_FLOAT_EQ(rect.width, 286);
    }
}

TEST_F(ToolsBarTest, StandsAboveACornerButtonItWouldCover) {
    // 76 x 48, 14 from the bottom right corner, as the AR button.
    Engine::Widget& corner = Widget(*world.Find("UI"), "ar");
    corner.SetAnchors(nullptr, 0, 0, 0, 0);
    corner.leftAnchor = {true, {}, 1, -90};
    corner.rightAnchor = {true, {}, 1, -14};
    corner.bottomAnchor = {true, {}, 0, 14};
    corner.topAnchor = {true, {}, 0, 62};
    toolsBar->keepAbove = {&corner};
    // The desktop bar ends at 518.7 + 143 = 661.7, well before the button's left edge at 763.3,
    // and keeps its margin of 12. The phone bar covers 189 to 475 and the button 390 to 466, so
    // the bar moves up to the button's top at 62 plus the margin.
    const struct {
        const char* name;
        int width, height;
        float bottom;
    } cases[] = {
        {"desktop: the bar stands left of it", 1280, 720, 12},
        {"phone: the bar would cover it", 390, 844, 62 + 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input.SetScreenSize(c.width, c.height);
        Settle();
        EXPECT_NEAR(bar->GetVirtualRect().y, c.bottom, 0.01f);
    }
    // This has to follow the phone case, where the button was pushing the bar up; on the desktop
    // hiding it would change nothing.
    corner.GetObject().SetActive(false);
    Settle();
    EXPECT_NEAR(bar->GetVirtualRect().y, 12, 0.01f) << "a hidden button takes no room";
}

TEST_F(ToolsBarTest, ShowsOnlyWithTheProductMenu) {
    Settle();
    EXPECT_TRUE(bar->GetObject().IsActiveSelf());
    // The menu's active state is the only thing changed here, so the bar has to follow it both
    // ways.
    menu->GetObject().SetActive(false);
    Settle();
    EXPECT_FALSE(bar->GetObject().IsActiveSelf()) << "the series menu or the start-up";
    menu->GetObject().SetActive(true);
    Settle();
    EXPECT_TRUE(bar->GetObject().IsActiveSelf());
}

TEST_F(ToolsBarTest, TheMeasureButtonShowsTheLinesStateWhateverTurnedThemOn) {
    Engine::SceneObject& measurerObject = world.CreateObject("measurer");
    auto& measurer = measurerObject.AddComponent<StandardConfigurator::Measurer>();
    Engine::SceneObject& buttonObject = world.CreateObject("measure", &bar->GetObject());
    auto& face = buttonObject.AddComponent<Engine::Sprite>();
    auto& button = buttonObject.AddComponent<Engine::Button>();
    auto& toggle = buttonObject.AddComponent<MeasurerToggle>();
    toggle.face = &face;
    toggle.onColor = {0, 0.5f, 0.5f, 1};
    Settle();
    EXPECT_FALSE(toggle.IsOn()) << "the measurer starts hidden";
    EXPECT_EQ(button.GetBaseColor(), toggle.offColor);

    // Toggle recolours the button at once, with no frame in between. When the measurer is changed
    // directly, as below, the button catches up only in the next frame.
    toggle.Toggle();
    EXPECT_TRUE(measurer.on);
    EXPECT_EQ(button.GetBaseColor(), toggle.onColor);
    measurer.Hide();
    Frame();
    EXPECT_EQ(button.GetBaseColor(), toggle.offColor) << "hidden elsewhere";
    measurer.Show();
    Frame();
    EXPECT_EQ(button.GetBaseColor(), toggle.onColor) << "shown elsewhere";
}

TEST_F(ToolsBarTest, UndoAndRedoStepTheHistoryAndAreDimmedWithNothingToStep) {
    Engine::SceneObject& undoObject = world.CreateObject("undo", &bar->GetObject());
    auto& undoFace = undoObject.AddComponent<Engine::Sprite>();
    auto& undo = undoObject.AddComponent<Engine::Button>();
    Engine::SceneObject& redoObject = world.CreateObject("redo", &bar->GetObject());
    redoObject.AddComponent<Engine::Sprite>();
    auto& redo = redoObject.AddComponent<Engine::Button>();
    auto& buttons = bar->GetObject().AddComponent<UndoButtons>();
    buttons.undoButton = &undo;
    buttons.redoButton = &redo;
    Settle();
    EXPECT_FALSE(undo.isEnabled);
    EXPECT_FALSE(redo.isEnabled);
    EXPECT_LT(undoFace.GetAlpha(), 1.0f);

    // The command has one action that serves both directions, so the counter shows how often it
    // ran: recording leaves it at 0, undo makes it 1 and redo makes it 2.
    int steps = 0;
    RuntimeUndo::Record(
        std::make_shared<StandardConfigurator::ActionCommand>([&steps] { ++steps; }));
    // The buttons notice a step recorded elsewhere on their next frame.
    Frame();
    EXPECT_TRUE(undo.isEnabled);
    EXPECT_EQ(undoFace.GetAlpha(), 1.0f);
    // Stepping through the buttons updates both enabled states immediately, so no frame is run
    // before the checks. With a single step in the history, exactly one of the two is enabled at a
    // time.
    buttons.Undo();
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(undo.isEnabled);
    EXPECT_TRUE(redo.isEnabled);
    buttons.Redo();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(undo.isEnabled);
    EXPECT_FALSE(redo.isEnabled);
}

}  // namespace
