/*
 * Checks that at most one window is current, and the order in which opening, closing and toggling
 * announce it. Opening a window first closes the current one, which announces none, then announces
 * the new window and ends with its authored onOpen call. The fixture collects the announcements in
 * changes and the onOpen calls in an OpenLog component. The panels are judged separately through
 * their animation players, since hiding runs on over later frames.
 */
#include "ui/WindowBase.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Ui;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the windows' authored onOpen calls.
class OpenLog : public Engine::Component {
    KORVAN_OBJECT(OpenLog, Engine::Component)
public:
    std::vector<std::string> notes;
    void Note(const std::string& window) { notes.push_back(window); }
};

// A derived window, to show that every path goes through the virtual slots.
class CountingWindow : public WindowBase {
    KORVAN_OBJECT(CountingWindow, WindowBase)
public:
    int closes = 0;
    void Close() override {
        ++closes;
        WindowBase::Close();
    }
};

// The layout relies on these types and on the Note method, so both registries must know them
// before it is opened. CountingWindow is not listed because its test adds it from code.
void RegisterTypes() {
    RegisterUiLayerTypes();
    Engine::TypeRegistry::Instance().Register<OpenLog>();
    Engine::MethodRegistry::Instance().Register<OpenLog>("Note", &OpenLog::Note);
}

// Windows A and B of the windows layout show a panel each through their animation players.
class WindowBaseTest : public ::testing::Test, public Testing::UiScene {
protected:
    WindowBaseTest() : UiScene("ui_layer/windows", &RegisterTypes) {
        // The listener is in place before SetUp() opens the layout, so a change announced during
        // loading would be recorded too. It captures this, so the destructor has to remove it
        // before the fixture goes.
        changeListener = WindowBase::AddOnChange([this](WindowBase* window) {
            changes.push_back(window ? window->GetObject().name : std::string("none"));
        });
    }
    ~WindowBaseTest() override { WindowBase::RemoveOnChange(changeListener); }

    void SetUp() override {
        Open("windows");
        // Gives the first-frame closes and their hide animations time to finish, so a test starts
        // with both panels hidden.
        Frames(30);
    }

    [[nodiscard]] WindowBase& Window(const std::string& name) { return Get<WindowBase>(name); }
    [[nodiscard]] bool Shown(const std::string& name) {
        return At(name + "/panel").IsActiveInHierarchy();
    }
    // A player running backwards means the hide is still under way; once it ends this is false and
    // Shown() tells the result.
    [[nodiscard]] bool Hiding(const std::string& name) {
        const auto& player = Get<Engine::AnimationPlayer>(name);
        return player.IsPlaying() && !player.IsForward();
    }
    [[nodiscard]] const std::vector<std::string>& Notes() { return Get<OpenLog>("log").notes; }

    std::vector<std::string> changes;
    int changeListener = 0;
};

TEST_F(WindowBaseTest, EveryWindowClosesOnItsFirstFrameWithoutAChange) {
    EXPECT_EQ(WindowBase::GetCurrent(), nullptr);
    EXPECT_FALSE(Shown("windowA"));
    EXPECT_FALSE(Shown("windowB"));
    EXPECT_THAT(changes, IsEmpty()) << "nothing was current, so nothing changed";
    EXPECT_THAT(Notes(), IsEmpty());
}

TEST_F(WindowBaseTest, OpeningAnotherWindowClosesTheFirstThenOpensTheSecond) {
    Window("windowA").Open();
    EXPECT_THAT(changes, ElementsAre("windowA"));
    Frames(30);
    ASSERT_TRUE(Shown("windowA"));
    EXPECT_FLOAT_EQ(Get<Engine::Panel>("windowA/panel").GetAlpha(), 1);

    changes.clear();
    Window("windowB").Open();
    EXPECT_THAT(changes, ElementsAre("none", "windowB"));
    EXPECT_TRUE(Hiding("windowA"));
    EXPECT_EQ(WindowBase::GetCurrent(), &Window("windowB"));
    EXPECT_TRUE(Window("windowB").IsOpen());
    EXPECT_FALSE(Window("windowA").IsOpen());
    EXPECT_THAT(Notes(), ElementsAre("A", "B")) << "onOpen ends every open";
    Frames(30);
    EXPECT_FALSE(Shown("windowA"));
    EXPECT_TRUE(Shown("windowB"));
}

TEST_F(WindowBaseTest, ToggleClosesTheOpenWindowAndOpensAnyOther) {
    Get<Engine::Button>("toggleB").SetOnClick([this] { Window("windowB").Toggle(); });
    Window("windowA").Open();
    // Drops the windowA entry so the lists below hold only what the clicks caused.
    changes.clear();

    Click({640, 40});
    EXPECT_THAT(changes, ElementsAre("none", "windowB")) << "B was not open, so it opens";
    Frames(30);
    Click({640, 40});
    EXPECT_THAT(changes, ElementsAre("none", "windowB", "none")) << "B was open, so it closes";
    EXPECT_EQ(WindowBase::GetCurrent(), nullptr);
    EXPECT_TRUE(Hiding("windowB"));
}

TEST_F(WindowBaseTest, ClosingAWindowThatIsNotOpenPlaysItsHideButChangesNothing) {
    Window("windowA").Open();
    Frames(30);
    changes.clear();
    // B is not current, so its close replays the hide and leaves A current.
    Window("windowB").Close();
    EXPECT_THAT(changes, IsEmpty());
    EXPECT_EQ(WindowBase::GetCurrent(), &Window("windowA"));
    EXPECT_TRUE(Hiding("windowB"));

    // Opening the current window again does not announce it twice.
    Window("windowA").Open();
    EXPECT_THAT(changes, IsEmpty());
    // The second A shows that reopening still runs onOpen although no change is announced.
    EXPECT_THAT(Notes(), ElementsAre("A", "A"));
}

TEST_F(WindowBaseTest, DerivedWindowsCloseThroughTheirOverride) {
    Engine::SceneObject& object = world.CreateObject("counting");
    auto& counting = object.AddComponent<CountingWindow>();
    Frame();
    EXPECT_EQ(counting.closes, 1) << "the first frame closes through the virtual slot";

    counting.Open();
    Window("windowA").Open();
    EXPECT_EQ(counting.closes, 2);
    EXPECT_THAT(changes, ElementsAre("counting", "none", "windowA"));
    // This opens counting, as windowA is current by then; toggling windowA reopens it and closes
    // counting, which raises the count from 2 to 3.
    counting.Toggle();
    Window("windowA").Toggle();
    EXPECT_EQ(counting.closes, 3) << "opening it again closed it through its override";
}

TEST_F(WindowBaseTest, ADestroyedCurrentWindowLeavesNoneCurrent) {
    Window("windowA").Open();
    // Destruction clears the current window silently: no none entry stands between windowA and
    // windowB below.
    world.Destroy(At("windowA"));
    Frame();
    EXPECT_EQ(WindowBase::GetCurrent(), nullptr);
    Window("windowB").Open();
    EXPECT_THAT(changes, ElementsAre("windowA", "windowB"));
}

}  // namespace
