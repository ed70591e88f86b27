/*
 * Tests the regex wrapper from compiling to matching, finding and replacing, with patterns written
 * in ECMAScript syntax and subjects in UTF-8. Compile errors come back in the result, while use of
 * a moved-from object is logged. Most tests go through one helper that compiles or records a
 * failure, then walk a table of cases. Positions and offsets count bytes, yet matching works on
 * whole characters, and several cases exist to keep those two apart.
 */
#include "platform/codec/Regex.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"

namespace {

using Engine::Regex;
using Engine::RegexCompileResult;

Regex CompileOrFail(const std::string& pattern, Engine::RegexOptions options = {}) {
    RegexCompileResult compiled = Regex::Compile(pattern, options);
    // Dereferencing the missing regex would be undefined, so the failure is recorded and a pattern
    // that can never match takes its place. The remaining cases still run, and those that expect a
    // match fail as well.
    if (!compiled) {
        ADD_FAILURE() << "pattern " << pattern << ": " << compiled.error;
        return std::move(*Regex::Compile("(?!)").regex);
    }
    return std::move(*compiled.regex);
}

struct MatchCase {
    std::string pattern;
    std::string subject;
    bool expected;
};

TEST(RegexTest, CompileErrorsNamePcre2sReasonAndTheOffsetInTheWrittenPattern) {
    // The doubled backslash puts a real one into the pattern, so each escape is six characters and
    // the open parenthesis after two of them ends at offset 13. A lone surrogate is reported where
    // its escape begins, at offset 2.
    const struct {
        std::string pattern;
        std::string error;
        std::size_t offset;
    } cases[] = {
        {"(ab", "missing closing parenthesis at offset 3", 3},
        {"a)", "unmatched closing parenthesis at offset 1", 1},
        {"*a", "quantifier does not follow a repeatable item at offset 0", 0},
        {"[z-a]", "range out of order in character class at offset 3", 3},
        // Offsets count in the pattern as written, not in its longer translated form.
        {"\\u00e9\\u00e9(", "missing closing parenthesis at offset 13", 13},
        {"ab\\uD800", "disallowed Unicode code point (>= 0xd800 && <= 0xdfff) at offset 2", 2},
        {"ab\\u12", "PCRE2 does not support \\F, \\L, \\l, \\N{name}, \\U, or \\u at offset 4", 4},
    };
    for (const auto& c : cases) {
        const RegexCompileResult compiled = Regex::Compile(c.pattern);
        EXPECT_FALSE(compiled) << c.pattern;
        EXPECT_EQ(compiled.error, c.error) << c.pattern;
        EXPECT_EQ(compiled.errorOffset, c.offset) << c.pattern;
    }
}

TEST(RegexTest, UnicodeEscapesWorkInAndOutsideCharacterClasses) {
    // D83D and DE00 combine as 10000 + (3D shifted left by 10) + 200, all in hex, which is 1F600.
    // The class of two pairs therefore runs from 1F600 to 1F64F and contains 1F601. Read as four
    // separate escapes it would hold surrogates, which UTF-8 cannot carry.
    const MatchCase cases[] = {
        {"\\u00e6ble",
         "\xC3\xA6"
         "ble",
         true},
        {"[\\u00C0-\\u00FF]+", "\xC3\xA5\xC3\xB8\xC3\xA6", true},
        {"[\\u00C0-\\u00FF]+", "abc", false},
        {"[^\\u0000-\\u007F]", "\xE2\x82\xAC", true},
        {"\\u{1F600}", "\xF0\x9F\x98\x80", true},
        // A surrogate pair written as two escapes is one code point in UTF-8.
        {"\\uD83D\\uDE00", "\xF0\x9F\x98\x80", true},
        {"[\\uD83D\\uDE00-\\uD83D\\uDE4F]", "\xF0\x9F\x98\x81", true},
        // An escaped backslash followed by "u0041" is literal text, not an escape.
        {"\\\\u0041", "\\u0041", true},
        {"\\\\u0041", "A", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(CompileOrFail(c.pattern).FullMatch(c.subject), c.expected) << c.pattern;
    }
}

TEST(RegexTest, PatternsMeanWhatEcmaScriptSays) {
    // These use Search, so false means no match anywhere in the subject. The empty class matches
    // nothing, and its negation matches any character, newline included.
    const MatchCase cases[] = {
        {"\\d+", "0123456789", true},
        {"\\d", "\xD9\xA3", false},      // ARABIC-INDIC DIGIT THREE
        {"\\d", "\xEF\xBC\x91", false},  // FULLWIDTH DIGIT ONE
        {"\\w+", "\xC3\xA6", false},
        {"^a$", "a\n", false},  // `$` is the end of the subject, not a final newline
        {"[]", "a", false},
        {"[^]", "\n", true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(CompileOrFail(c.pattern).Search(c.subject), c.expected) << c.pattern;
    }
}

TEST(RegexTest, SearchMatchesAnywhereAndFullMatchTheWholeSubject) {
    // For "a|ab" a search is content with "a". Testing whether that match happens to cover the
    // subject would wrongly reject "ab", so a full match has to try the other alternative. An
    // empty match on an empty subject counts for both.
    const struct {
        std::string pattern;
        std::string subject;
        bool search;
        bool full;
    } cases[] = {
        {"b", "abc", true, false},
        {"abc", "abc", true, true},
        {"a|ab", "ab", true, true},  // the whole subject may need the second alternative
        {"^39\\d{6}$", "39810000", true, true},
        {"x", "", false, false},
        {"x*", "", true, true},
    };
    for (const auto& c : cases) {
        const Regex regex = CompileOrFail(c.pattern);
        EXPECT_EQ(regex.Search(c.subject), c.search) << c.pattern << " in " << c.subject;
        EXPECT_EQ(regex.FullMatch(c.subject), c.full) << c.pattern << " in " << c.subject;
    }
}

TEST(RegexTest, IgnoreCaseFoldsNonAsciiLettersToo) {
    const Regex sensitive = CompileOrFail(
        "\xC3\xA6"
        "ble");
    const Regex insensitive = CompileOrFail(
        "\xC3\xA6"
        "ble",
        {.ignoreCase = true});
    // The two letters differ in their second byte, A6 against 86, so folding only ASCII letters
    // would not make them equal.
    EXPECT_FALSE(
        sensitive.FullMatch("\xC3\x86"
                            "BLE"));
    EXPECT_TRUE(
        insensitive.FullMatch("\xC3\x86"
                              "BLE"));
    EXPECT_TRUE(
        insensitive.FullMatch("\xC3\xA6"
                              "ble"));
}

TEST(RegexTest, InvalidUtf8InTheSubjectMatchesNothingButDoesNotStopTheSearch) {
    Testing::LogCapture capture;
    const Regex letters = CompileOrFail("[a-z]+");
    EXPECT_TRUE(
        letters.Search("\xFF"
                       "abc"));
    EXPECT_FALSE(CompileOrFail(".+").FullMatch("a\xFF"));
    // The invalid byte splits the text into two matches and is copied to the output unchanged.
    EXPECT_EQ(letters.ReplaceAll("ab\xFF"
                                 "cd",
                                 "<$&>"),
              "<ab>\xFF<cd>");
    // No entry of any level is allowed: bad bytes in a subject are ordinary input, not misuse.
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(RegexTest, FindReportsThePositionAndEveryGroup) {
    const Regex regex = CompileOrFail("(\\d+)-(x)?(\\d+)");
    const std::optional<Engine::RegexMatch> match = regex.Find("ab 12-34 cd 5-6");
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->position, 3u);
    EXPECT_EQ(match->length, 5u);
    // Entry 0 is the whole match, so three groups give four entries. The optional group took no
    // part and is nullopt, which is different from an empty string.
    const std::vector<std::optional<std::string>> groups{"12-34", "12", std::nullopt, "34"};
    EXPECT_EQ(match->groups, groups);
    EXPECT_EQ(regex.GroupCount(), 3u);

    // 8 is where the first match ended, 3 + 5. The position found is still counted from the start
    // of the subject, and starting at its very end, 15, is allowed and finds nothing.
    const std::optional<Engine::RegexMatch> next = regex.Find("ab 12-34 cd 5-6", 8);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->position, 12u);
    EXPECT_FALSE(regex.Find("ab 12-34 cd 5-6", 15).has_value());
}

TEST(RegexTest, ReplaceAllExpandsGroupReferences) {
    // Two digits are read as one number only if that group exists: "$10" with one group is group 1
    // and then "0", while "$11" with eleven groups is the last. A group that exists but took no
    // part expands to nothing. For "b*" on "abc" there is an empty match before "a", then "b", an
    // empty one before "c" and one at the end, giving "-a--c-".
    const struct {
        std::string pattern;
        std::string subject;
        std::string replacement;
        std::string expected;
    } cases[] = {
        // Package rules turning a unit's item number into the package's.
        {"^(3981)0000$", "39810000", "${1}0414", "39810414"},
        {"^(\\d{4})\\d{4}$", "39810000", "$1", "3981"},
        {"(\\d)", "a1b2", "<$1>", "a<1>b<2>"},
        {"(\\d)(\\d)", "12", "$2$1", "21"},
        {"b", "abc", "$$", "a$c"},
        {"b", "abc", "[$&|$0]", "a[b|b]c"},
        {"b", "abc", "[$`|$']", "a[a|c]c"},
        {"(b)", "abc", "$01", "abc"},
        // References to groups that do not exist stay literal text.
        {"(b)", "abc", "$2", "a$2c"},
        {"(b)", "abc", "$10", "ab0c"},
        {"(b)", "abc", "${2}", "a${2}c"},
        {"(b)", "abc", "${1", "a${1c"},
        {"b", "abc", "x$", "ax$c"},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "abcdefghijk", "$11|$1a", "k|aa"},
        {"(?<mid>b)", "abc", "${mid}$<mid>", "abbc"},
        {"(?<mid>b)", "abc", "${nope}", "a${nope}c"},
        {"(a)|b", "ab", "[$1]", "[a][]"},
        // After an empty match the search moves on by one character, not one byte.
        {"x*", "abc", "-", "-a-b-c-"},
        {"b*", "abc", "-", "-a--c-"},
        {"x*", "\xC3\xA6\xC3\xB8", "-", "-\xC3\xA6-\xC3\xB8-"},
        {"z", "abc", "-", "abc"},
        {"a", "aaa", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompileOrFail(c.pattern).ReplaceAll(c.subject, c.replacement), c.expected)
            << c.pattern << " / " << c.replacement;
    }
}

TEST(RegexTest, AMovedRegexKeepsWorkingAndTheMovedFromOneReportsMisuse) {
    Regex original = CompileOrFail("^39");
    const Regex moved = std::move(original);
    EXPECT_TRUE(moved.Search("39810000"));
    EXPECT_EQ(moved.Pattern(), "^39");

    // The moved-from object must stay usable enough to answer false and log one error, instead of
    // touching the compiled pattern it gave away.
    Testing::LogCapture capture;
    EXPECT_FALSE(original.Search("39810000"));  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(capture.Errors(),
              std::vector<std::string>{"Regex::Search(): this regex has been moved from; compile "
                                       "a new one with Regex::Compile()"});
}

}  // namespace
