/*
 * Checks ParseAppOptions on argument lists without the program name: a full headless line must
 * fill the options, and unusable lines must fail with one exact message. The result converts to
 * true on success and otherwise carries the reason in error.
 */
#include "AppOptions.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

TEST(AppOptionsTest, TheHeadlessRobotLineIsRead) {
    const AppOptionsResult parsed = ParseAppOptions(
        {"--headless", "--script", "demo.json", "--out", "shots", "--assets", "a", "--settings",
         "s.json", "--dealer", "vamo-dk", "--scene", "gallery-nordvik-hall"});
    // Stops here with the parser's own reason, since the options mean nothing after a refusal.
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.scriptPath, "demo.json");
    EXPECT_EQ(parsed.options.outFolder, "shots");
    EXPECT_EQ(parsed.options.assetsFolder, "a");
    EXPECT_EQ(parsed.options.settingsFile, "s.json");
    EXPECT_EQ(parsed.options.dealerId, "vamo-dk");
    EXPECT_EQ(parsed.options.sceneId, "gallery-nordvik-hall");
    EXPECT_FALSE(ParseAppOptions({}).options.headless) << "windowed by default";
    const AppOptionsResult windowed = ParseAppOptions({"--script", "demo.json", "--out", "shots"});
    ASSERT_TRUE(windowed) << windowed.error;
    EXPECT_FALSE(windowed.options.headless) << "a window may run a script before the user";
}

// One refused command line with its complete message; the test compares the whole text, not a part
// of it.
struct BadLine {
    std::vector<std::string_view> arguments;
    const char* error;
};

TEST(AppOptionsTest, UnusableCommandLinesAreRefusedWithTheReason) {
    // A value can be missing because the line ends or because it is empty, and both give the same
    // message. The other rows break a dependency between options, such as --out without --script,
    // or a range: 0 frames lies below the minimum of 1.
    const BadLine cases[] = {
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--dealer", ""}, "--dealer needs a value"},
        {{"--scene"}, "--scene needs a value"},
        {{"--frames", "2"}, "--frames needs --headless"},
        {{"--out", "shots"}, "--out needs --script <file>"},
        {{"--headless"}, "--headless needs --script <file> or --frames <n>"},
        {{"--headless", "--frames", "0"},
         "--frames needs a whole number from 1 to 10000000, got \"0\""},
        {{"--headless", "--frames", "2", "--script", "a.json"},
         "--script and --frames exclude each other: the script says how long to run"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.error);
        const AppOptionsResult parsed = ParseAppOptions(c.arguments);
        EXPECT_FALSE(parsed);
        EXPECT_EQ(parsed.error, c.error);
    }
}

}  // namespace
