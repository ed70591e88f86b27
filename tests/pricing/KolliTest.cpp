/*
 * Exercises the Kolli rules on their own: matching and replacing item numbers by a pattern, the
 * key they are looked up under, the list of all rules and the handling of a broken pattern. The
 * rules are assets of the scene fixture, fetched by id.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pricing/VarenrScene.h"
#include "support/LogCapture.h"

using namespace Pricing;
using namespace StandardConfigurator;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class KolliTest : public ::testing::Test, public Testing::VarenrScene {
protected:
    // Returns the loaded asset itself, not a copy, so a test that writes to a field changes the
    // rule others see.
    [[nodiscard]] Kolli& Rule(const std::string& id) const {
        Kolli* found = assets.FindAsset<Kolli>(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
};

TEST_F(KolliTest, MatchesAnywhereAndReplacesWithGroupReferences) {
    Kolli& shelves = Rule("kolli/shelves4");
    struct Case {
        std::string input;
        bool matches;
        std::string replaced;
    };
    // Input that does not match comes back unchanged, and one digit too many is enough to prevent
    // a match.
    const std::vector<Case> cases = {
        {"39810001", true, "39981"},
        {"31810001", false, "31810001"},
        {"398100012", false, "398100012"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shelves.Match(c.input), c.matches) << c.input;
        EXPECT_EQ(shelves.Replace(c.input), c.replaced) << c.input;
    }

    Kolli& boards = Rule("kolli/boards");
    EXPECT_TRUE(boards.Match("AB-1")) << "not anchored";
    EXPECT_EQ(boards.Replace("BB-1"), "PP-1") << "every match";
    // Matching and replacing worked above on a disabled rule, so callers must check the flag
    // themselves.
    EXPECT_FALSE(boards.enabled);
}

TEST_F(KolliTest, KeyIsTheUpperCaseName) {
    EXPECT_EQ(Rule("kolli/shelves4").GetKey(), "KOLLI_SHELVES4");
    EXPECT_EQ(ResourceLookup::GetReference<Kolli>("KOLLI_BOARDS"), &Rule("kolli/boards"));
}

TEST_F(KolliTest, AllIsFetchedOnceFromTheResourceLookup) {
    const auto& all = Kolli::all();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Get(), &Rule("kolli/shelves4"));
    EXPECT_EQ(all[1].Get(), &Rule("kolli/boards"));
    // The list is kept after the first call and no longer needs the lookup.
    ResourceLookup::Reset();
    EXPECT_EQ(Kolli::all().size(), 2u) << "held after the lookup is gone";
}

TEST_F(KolliTest, PatternThatDoesNotCompileMatchesNothingAndSaysSoOnce) {
    Kolli& rule = Rule("kolli/boards");
    rule.pattern = "(B";
    Testing::LogCapture log;
    EXPECT_FALSE(rule.Match("B"));
    EXPECT_EQ(rule.Replace("B"), "B");
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_THAT(log.Warnings()[0],
                ::testing::StartsWith("Kolli kolli/boards: pattern \"(B\" does not compile: "));
    // A new pattern takes effect at the next call, so neither the failure nor an older compiled
    // pattern sticks.
    rule.pattern = "(B)";
    EXPECT_TRUE(rule.Match("B"));
    EXPECT_EQ(rule.Replace("AB"), "AP");
}

}  // namespace
