#include "platform/ui/Markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::MarkupRun;

TEST(MarkupTest, ParsesBoldAndStruckRuns) {
    struct Case {
        const char* text;
        std::vector<MarkupRun> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", false, false}}},
        {"[b]Varenr:[/b] 3904", {{"Varenr:", true, false}, {" 3904", false, false}}},
        {"2 x [s]1.200,-[/s] 900,-",
         {{"2 x ", false, false}, {"1.200,-", false, true}, {" 900,-", false, false}}},
        // Overlapping tags.
        {"[b]a[s]b[/b]c[/s]", {{"a", true, false}, {"b", true, true}, {"c", false, true}}},
        // Nested tags of one kind close one at a time.
        {"[b][b]a[/b]b[/b]c", {{"ab", true, false}, {"c", false, false}}},
        // An unclosed tag runs to the end; a stray closing tag is dropped.
        {"[b]open", {{"open", true, false}}},
        {"x[/b]y", {{"xy", false, false}}},
        // Other brackets print as written.
        {"[i]x[/i] [B] [b", {{"[i]x[/i] [B] [b", false, false}}},
        {"[b][/b]", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::Markup::Parse(c.text), c.runs) << c.text;
    }
}

TEST(MarkupTest, StripLeavesThePrintedText) {
    EXPECT_EQ(Engine::Markup::Strip("Total: [s]1.500,-[/s] [b]1.200,-[/b]"),
              "Total: 1.500,- 1.200,-");
}

}  // namespace
