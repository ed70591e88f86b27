/*
 * Checks the text conversions of DVarParsing with tables of input and expected result, where an
 * empty optional means the text must be refused. Booleans, integers and floats are read with
 * blanks around them. Colours and floats are also written back, so the reading and writing halves
 * are checked against each other.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvar/DVarParsing.h"

using namespace Dvar;

namespace {

TEST(DVarParsing, ReadsBoolsAndIntsWithBlanksAround) {
    // Only the words true and false count, in either case; "1" and "yes" are refused, and so is a
    // word with a letter too many.
    const std::vector<std::pair<std::string, std::optional<bool>>> bools = {
        {"true", true},        {"TRUE", true},     {" False\t", false},    {"1", std::nullopt},
        {"yes", std::nullopt}, {"", std::nullopt}, {"truee", std::nullopt}};
    for (const auto& [text, expected] : bools) {
        EXPECT_EQ(DVarParsing::ParseBool(text), expected) << "\"" << text << "\"";
    }
    // The whole text must be one number inside the int range: 2147483647 reads, 2147483648 is
    // refused instead of wrapping. The lowest value is written as a subtraction because 2147483648
    // does not fit an int literal.
    const std::vector<std::pair<std::string, std::optional<int>>> ints = {
        {"12", 12},
        {" 12 ", 12},
        {"-7", -7},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"+-1", std::nullopt},
        {"", std::nullopt},
        {"1 2", std::nullopt}};
    for (const auto& [text, expected] : ints) {
        EXPECT_EQ(DVarParsing::ParseInt(text), expected) << "\"" << text << "\"";
    }
}

TEST(DVarParsing, ReadsDecimalFloats) {
    // The decimal sign is a point whatever the user's language, so "1,5" is refused. "1e99" is
    // well formed but beyond the range of a float, and gives no value instead of infinity.
    const std::vector<std::pair<std::string, std::optional<float>>> cases = {
        {"1.5", 1.5f},          {" -0.25 ", -0.25f},  {"3", 3.0f},           {".5", 0.5f},
        {"5.", 5.0f},           {"1e3", 1000.0f},     {"2.5E-1", 0.25f},     {"+4", 4.0f},
        {"1,5", std::nullopt},  {"1e", std::nullopt}, {"abc", std::nullopt}, {"inf", std::nullopt},
        {"1e99", std::nullopt}, {".", std::nullopt},  {"", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(DVarParsing::ParseFloat(text), expected) << "\"" << text << "\"";
    }
}

TEST(DVarParsing, ReadsTheFourHexFormsAndColourNames) {
    struct Case {
        std::string text;
        std::optional<std::string> hex;  // the colour written back, none when it does not parse
    };
    // Short forms double each digit and a missing alpha becomes FF: "#F80" gives FF, 88, 00 and
    // FF, while "#F808" brings its own alpha 88. Seven digits fit none of the four forms.
    const std::vector<Case> cases = {
        {"#FF000080", "#FF000080"}, {"#ff0000", "#FF0000FF"},  {"#F80", "#FF8800FF"},
        {"#F808", "#FF880088"},     {"red", "#FF0000FF"},      {"LightBlue", "#ADD8E6FF"},
        {"#FF00008", std::nullopt}, {"#GG0000", std::nullopt}, {"FF0000", std::nullopt},
        {"#", std::nullopt},        {"reddish", std::nullopt}};
    for (const Case& c : cases) {
        const std::optional<Engine::Color> color = DVarParsing::ParseColor(c.text);
        ASSERT_EQ(color.has_value(), c.hex.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(DVarParsing::FormatColor(*color), *c.hex) << c.text;
        }
    }
}

TEST(DVarParsing, WritesFloatsAsTheShortestTextThatReadsBack) {
    // The comparison is exact, with no tolerance, so the text must carry enough digits to give the
    // same float again.
    for (const float value : {0.0f, 1.5f, -0.25f, 0.1f, 1234567.0f, 3.14159274f, 1e-7f}) {
        const std::string text = DVarParsing::FormatFloat(value);
        EXPECT_EQ(DVarParsing::ParseFloat(text), value) << text;
    }
    EXPECT_EQ(DVarParsing::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(DVarParsing::FormatFloat(1.5f), "1.5");
}

}  // namespace
