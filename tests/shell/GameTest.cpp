/*
 * Checks the Game component: its undo, redo and erase shortcuts, its start event and its
 * test-deployment flag. Key presses go into the scene's input and take effect when a frame runs;
 * commands and listeners then write to a journal that the tests compare. The undo history and
 * Game::IsTest are static and outlive any one world, so SetUp resets both before a game is made.
 */
#include "shell/Game.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/host/HostPageService.h"
#include "platform/host/ScriptedHostPage.h"
#include "server/ServerSession.h"
#include "shell/GameEvent.h"
#include "shell/GameEventListener.h"
#include "support/TestWorld.h"
#include "undo/Command.h"
#include "undo/RuntimeUndo.h"

using namespace Shell;

namespace {

using Engine::Key;
using StandardConfigurator::RuntimeUndo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Holds a reference to the test's journal, so no command may stay in the static history after that
// journal is gone; TearDown clears it in time.
class JournalCommand final : public StandardConfigurator::Command {
public:
    explicit JournalCommand(std::vector<std::string>& journal_) : journal(journal_) {}
    void Undo() override { journal.push_back("undo"); }
    void Redo() override { journal.push_back("redo"); }

private:
    std::vector<std::string>& journal;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeUndo::ClearHistory(true, true);
        Game::IsTest = false;
    }
    void TearDown() override { RuntimeUndo::ClearHistory(true, true); }

    // A game whose undo history holds one command to undo and one to redo.
    Game& MakeGame() {
        Game& game = scene.world.CreateObject("Game").AddComponent<Game>();
        game.onEraseShortcut.AddListener([this] { journal.push_back("erase"); });
        RuntimeUndo::Record(std::make_shared<JournalCommand>(journal));
        RuntimeUndo::Record(std::make_shared<JournalCommand>(journal));
        // Two commands are recorded and one is undone, which leaves one on each side. That undo
        // writes to the journal itself, so the journal is emptied afterwards.
        RuntimeUndo::Undo();
        journal.clear();
        return game;
    }

    std::vector<std::string> journal;
    Testing::TestWorld scene;
};

// Held keys go down a frame before the pressed ones, and expected is the journal after the whole
// case.
struct ShortcutCase {
    // A key in the place a US layout has `place`, typing `typed`.
    struct Press {
        // Not explicit, so the table can write a bare key when place and typed key are the same.
        Press(Key key) : place(key), typed(key) {}
        // In the table {{Key::W, Key::Z}} is one press, the key at W typing Z, whereas {Key::Z,
        // Key::Delete} is two presses.
        Press(Key place_, Key typed_) : place(place_), typed(typed_) {}
        Key place;
        Key typed;
    };

    const char* name;
    std::vector<Key> held;
    std::vector<Press> pressed;
    std::vector<std::string> expected;
};

TEST_F(GameTest, KeyboardShortcutsNeedControlOrCommand) {
    // Shift turns undo into redo but blocks erase: "Ctrl+Shift+Delete" gives nothing, and
    // "Ctrl+Shift+Z+Delete" gives "redo" alone. With both keys down and no Shift, undo comes
    // before erase.
    const std::vector<ShortcutCase> cases = {
        {"Ctrl+Z", {Key::LeftControl}, {Key::Z}, {"undo"}},
        {"RightCtrl+Z", {Key::RightControl}, {Key::Z}, {"undo"}},
        {"Cmd+Z", {Key::LeftCommand}, {Key::Z}, {"undo"}},
        {"RightCmd+Z", {Key::RightCommand}, {Key::Z}, {"undo"}},
        {"Ctrl+Shift+Z", {Key::LeftControl, Key::LeftShift}, {Key::Z}, {"redo"}},
        {"Cmd+RightShift+Z", {Key::LeftCommand, Key::RightShift}, {Key::Z}, {"redo"}},
        {"Z", {}, {Key::Z}, {}},
        {"Shift+Z", {Key::LeftShift}, {Key::Z}, {}},
        {"Alt+Z", {Key::LeftAlt}, {Key::Z}, {}},
        {"Ctrl", {Key::LeftControl}, {}, {}},
        {"Ctrl+Delete", {Key::LeftControl}, {Key::Delete}, {"erase"}},
        {"Cmd+Delete", {Key::RightCommand}, {Key::Delete}, {"erase"}},
        {"Delete", {}, {Key::Delete}, {}},
        {"Ctrl+Shift+Delete", {Key::LeftControl, Key::LeftShift}, {Key::Delete}, {}},
        {"Ctrl+Z+Delete", {Key::LeftControl}, {Key::Z, Key::Delete}, {"undo", "erase"}},
        {"Ctrl+Shift+Z+Delete",
         {Key::LeftControl, Key::RightShift},
         {Key::Z, Key::Delete},
         {"redo"}},
        // Z is the key that types it, wherever the user's layout puts it.
        {"AZERTY Ctrl+Z", {Key::LeftControl}, {{Key::W, Key::Z}}, {"undo"}},
        {"AZERTY Ctrl+W", {Key::LeftControl}, {{Key::Z, Key::W}}, {}},
        {"QWERTZ Ctrl+Z", {Key::LeftControl}, {{Key::Y, Key::Z}}, {"undo"}},
        {"QWERTZ Ctrl+Y", {Key::LeftControl}, {{Key::Z, Key::Y}}, {}},
        {"AZERTY Ctrl+Shift+Z", {Key::LeftControl, Key::RightShift}, {{Key::W, Key::Z}}, {"redo"}},
    };
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the history left by the previous case is cleared before
        // MakeGame records two new commands.
        SetUp();
        journal.clear();
        Game& game = MakeGame();
        for (Key key : c.held) {
            scene.input.KeyDown(key);
        }
        // A frame with just the modifiers down separates a shortcut fired by the key press from
        // one fired by the modifier.
        scene.Frame();
        EXPECT_THAT(journal, IsEmpty()) << "holding the modifiers alone does nothing";
        for (const ShortcutCase::Press& press : c.pressed) {
            scene.input.KeyDown(press.place, press.typed);
        }
        scene.Frame();
        // Keys held on into the next frame are not pressed again.
        scene.Frame();
        EXPECT_EQ(journal, c.expected);
        for (const ShortcutCase::Press& press : c.pressed) {
            // A key is released by its place on the keyboard; what it typed matters only on the
            // way down.
            scene.input.KeyUp(press.place);
        }
        for (Key key : c.held) {
            scene.input.KeyUp(key);
        }
        // Without this the next case would have two games answering the same keys and writing to
        // the journal.
        scene.world.DestroyImmediate(game.GetObject());
        scene.Frame();
    }
}

TEST_F(GameTest, ModifierPressedInTheSameFrameAsZCounts) {
    MakeGame();
    // Both keys go down before any frame has run, so the modifier must be read as it stands in the
    // frame that handles Z.
    scene.input.KeyDown(Key::LeftControl);
    scene.input.KeyDown(Key::Z);
    scene.Frame();
    EXPECT_THAT(journal, ElementsAre("undo"));
}

TEST_F(GameTest, RaisesTheStartEventOnceOnTheFirstFrameWithItsForwards) {
    GameEvent start;
    GameEvent forwarded;
    start.forward = {&forwarded};
    std::vector<std::string> raised;
    for (auto [event, tag] : {std::pair{&start, "start"}, std::pair{&forwarded, "forwarded"}}) {
        Engine::SceneObject& object = scene.world.CreateObject(tag);
        // Listeners register when enabled, so the object stays inactive until its event is set.
        // GameTest uses this in place of switching the listener off and on.
        object.SetActive(false);
        auto& listener = object.AddComponent<GameEventListener>();
        listener.gameEvent = event;
        // The tag is copied into a string under its own name, since C++17 does not let a lambda
        // capture a structured binding directly.
        listener.response.AddListener([&raised, tag = std::string(tag)] { raised.push_back(tag); });
        object.SetActive(true);
    }
    Engine::SceneObject& object = scene.world.CreateObject("Game");
    object.SetActive(false);
    // The start event is set while the object is inactive, so the game already has it when it
    // first becomes active.
    object.AddComponent<Game>().startEvent = &start;
    object.SetActive(true);
    EXPECT_THAT(raised, IsEmpty()) << "not before the first frame";

    // One frame is enough to raise the event; the other two show that it is not raised again.
    scene.Frames(3);

    EXPECT_THAT(raised, ElementsAre("start", "forwarded"));
}

// MakeGame sets no start event, so this covers the frames of a game where that pointer was left
// alone.
TEST_F(GameTest, AGameWithoutAStartEventStartsQuietly) {
    MakeGame();
    scene.Frames(2);
    EXPECT_THAT(journal, IsEmpty());
}

TEST(GameTestDeployment, DetectionTable) {
    struct Case {
        const char* pageAddress;
        const char* testAddress;
        bool isTest;
    };
    // The first page matches although the setting has no scheme and the page address goes on with
    // a file name and query. "TOOL_TEST" differs only in case and does not match.
    const Case cases[] = {
        {"https://configurator.example/tool_test/index.html?id=1",
         "configurator.example/tool_test/", true},
        {"https://configurator.example/tool/index.html", "configurator.example/tool_test/", false},
        {"https://configurator.example/TOOL_TEST/", "configurator.example/tool_test/", false},
        {"", "configurator.example/tool_test/", false},
        {"https://configurator.example/tool_test/", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game::IsTestDeployment(c.pageAddress, c.testAddress), c.isTest)
            << c.pageAddress << " / " << c.testAddress;
    }
}

TEST_F(GameTest, IsTestIsDecidedFromThePageAddressAndTheSettingWhenCreated) {
    auto& settings = Ostrum::ServerUtilities::ServerSession::Of(scene.world).settings;
    // The setting and the page below must both be in place before AddComponent, because the flag
    // is decided while the game is being created.
    settings.testDeploymentAddress = "configurator.example/tool_test/";
    Engine::ScriptedHostPage page("https://configurator.example/tool_test/?dealer=vamo-dk");
    // The service gets a pointer to this local page, which is taken out again with
    // Install(nullptr) before the test ends.
    Engine::HostPageService::Of(scene.world).Install(&page);

    scene.world.CreateObject("Game").AddComponent<Game>();
    EXPECT_TRUE(Game::IsTest);

    page.address = "https://configurator.example/tool/";
    EXPECT_TRUE(Game::IsTest) << "decided once, when the game is created";
    // The flag is shared by all games, so creating a second one decides it anew from the current
    // address.
    scene.world.CreateObject("Game2").AddComponent<Game>();
    EXPECT_FALSE(Game::IsTest);

    Engine::HostPageService::Of(scene.world).Install(nullptr);
    // Set to true first, so that the false below can come only from creating the third game.
    Game::IsTest = true;
    scene.world.CreateObject("Game3").AddComponent<Game>();
    EXPECT_FALSE(Game::IsTest) << "without a page there is no test deployment";
}

}  // namespace
