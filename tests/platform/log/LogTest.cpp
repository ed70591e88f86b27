/*
 * Checks that a log observer sees messages, warnings and errors in the order they were logged, and
 * that an observer may unregister itself from inside its own notification.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace {

using Engine::Log;
using Engine::LogLevel;

TEST(LogTest, ObserversReceiveEveryLevelInOrder) {
    Testing::LogCapture capture;
    Log::Message("one");
    Log::Warning("two");
    Log::Error("three");
    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Message);
    EXPECT_EQ(capture.Warnings(), std::vector<std::string>{"two"});
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"three"});
}

TEST(LogTest, ObserverRemovingItselfWhileNotifiedIsSafe) {
    int calls = 0;
    int id = 0;
    // Captures id by reference because its value arrives only after AddObserver returns.
    id = Log::AddObserver([&](const Engine::LogEntry&) {
        ++calls;
        Log::RemoveObserver(id);
    });
    Log::Message("first");
    Log::Message("second");
    EXPECT_EQ(calls, 1);
}

}  // namespace
