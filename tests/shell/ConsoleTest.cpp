/*
 * Checks the console component that collects log lines in msgs, oldest first, and offers them
 * newest first for its overlay. Most tests log through Engine::Log and read msgs back; the one on
 * joining and cutting calls the handler directly to control the stack trace. The console must
 * listen once however often it is switched on, and stop when it is destroyed.
 */
#include "shell/Console.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/World.h"

using namespace Shell;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ConsoleTest : public ::testing::Test {
protected:
    // The echo is a global switch of the log, so TearDown turns it on again for the tests that
    // follow.
    void SetUp() override { Engine::Log::SetEchoToStandardError(false); }
    void TearDown() override { Engine::Log::SetEchoToStandardError(true); }

    Engine::World world;
};

TEST_F(ConsoleTest, CapturesLogLinesOfEveryLevelOnceFromCreationOn) {
    Engine::Log::Message("before");
    Engine::SceneObject& object = world.CreateObject("Console");
    // Adding the console to an inactive object shows that listening starts with the first
    // activation: "while inactive" is not captured. Switching it off and on again must not
    // subscribe twice, or each line would appear double.
    object.SetActive(false);
    Console& console = object.AddComponent<Console>();
    Engine::Log::Message("while inactive");
    object.SetActive(true);
    object.SetActive(false);
    object.SetActive(true);

    Engine::Log::Message("one");
    Engine::Log::Warning("two");
    Engine::Log::Error("three");

    EXPECT_THAT(console.msgs, ElementsAre("one", "two", "three"));
    EXPECT_THAT(console.GetOverlayLines(), ElementsAre("three", "two", "one"));
}

TEST_F(ConsoleTest, StopsListeningWhenDestroyed) {
    Console& console = world.CreateObject("Console").AddComponent<Console>();
    Engine::Log::Message("kept");
    world.Destroy(console.GetObject());
    // Destroy is given a frame to take effect before the next line is logged.
    world.RunFrame(0.016);
    Engine::Log::Message("after the console is gone");
    // Reaching here without touching the destroyed console is the point; a second console
    // starts empty.
    Console& next = world.CreateObject("Console").AddComponent<Console>();
    EXPECT_THAT(next.msgs, IsEmpty());
}

TEST_F(ConsoleTest, KeepsTheLatest101Lines) {
    Console& console = world.CreateObject("Console").AddComponent<Console>();
    for (int i = 0; i < 150; ++i) {
        Engine::Log::Message("line " + std::to_string(i));
    }
    ASSERT_EQ(console.msgs.size(), 101u);
    EXPECT_EQ(console.msgs.front(), "line 49");
    EXPECT_EQ(console.msgs.back(), "line 149");
}

TEST_F(ConsoleTest, JoinsConditionAndStackTraceAndCutsToTheFirst1000Characters) {
    Console& console = world.CreateObject("Console").AddComponent<Console>();
    console.msgs.clear();

    console.LogMessageReceived("condition", "at Frame()", Engine::LogLevel::Error);
    console.LogMessageReceived(std::string(1500, 'x'), "", Engine::LogLevel::Message);
    // The cut comes after joining: 1000 letters already fill the limit, so "tail" is dropped
    // entirely.
    console.LogMessageReceived(std::string(1000, 'y'), "tail", Engine::LogLevel::Message);
    std::string accented;
    // One accented letter is two bytes, so 3000 bytes go in and the first 1000 letters, 2000
    // bytes, stay.
    for (int i = 0; i < 1500; ++i) {
        accented += "\xC3\xA9";
    }
    console.LogMessageReceived(accented, "", Engine::LogLevel::Warning);

    ASSERT_EQ(console.msgs.size(), 4u);
    EXPECT_EQ(console.msgs[0], "conditionat Frame()");
    EXPECT_EQ(console.msgs[1], std::string(1000, 'x'));
    EXPECT_EQ(console.msgs[2], std::string(1000, 'y'));
    EXPECT_EQ(console.msgs[3], accented.substr(0, 2000)) << "1000 characters, not bytes";
}

}  // namespace
