// The address check of the e-mail window: its pattern must behave as in an ECMAScript engine.

#include "platform/codec/Regex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/codec/EmailAddress.h"
#include "support/LogCapture.h"

namespace {

const std::string emailPattern(Engine::EmailAddress::pattern);

class RegexEmailPatternTest : public ::testing::Test {
protected:
    static Engine::Regex Compile() {
        Engine::RegexCompileResult compiled = Engine::Regex::Compile(emailPattern);
        if (!compiled) {
            ADD_FAILURE() << compiled.error;
            return std::move(*Engine::Regex::Compile("(?!)").regex);
        }
        return std::move(*compiled.regex);
    }

    const Engine::Regex email = Compile();
};

TEST_F(RegexEmailPatternTest, IsCopiedWhole) {
    EXPECT_EQ(emailPattern.size(), 905u);
}

// Expected answers are those of a JavaScript engine given the same pattern and text.
TEST_F(RegexEmailPatternTest, AcceptsAndRejectsAddressesAsEcmaScriptDoes) {
    const std::pair<std::string, bool> cases[] = {
        {"user@example.com", true},
        {"first.last@sub.example.co.uk", true},
        {"user+tag@example.com", true},
        {"o'brien@example.ie", true},
        {"a@b.co", true},
        {"user@123.com", true},
        {"user@ex--ample.com", true},
        {"user@exa_mple.com", true},
        {"user@example.c0m", true},
        {"user@example.com.", true},  // one final dot is allowed
        {"user@example.com..", false},
        {"user.example.com", false},
        {"user@@example.com", false},
        {"@example.com", false},
        {"user@", false},
        {"user@example", false},
        {"user@localhost", false},
        {"user@example.123", false},
        {"user@-example.com", false},
        {"user@example-.com", false},
        {"user@.example.com", false},
        {"user@example..com", false},
        {"a..b@example.com", false},
        {".a@example.com", false},
        {"a.@example.com", false},
        {"User@Example.com", false},  // the caller lower-cases first
        {"user name@example.com", false},
        {"user@example.com ", false},
        {"user@example.com\n", false},
        {"\"john doe\"@example.com", true},
        {"\"a b\"@example.com", true},
        {"\"a\\\"b\"@example.com", true},
        {"\"\r\n a\"@example.com", true},
        {"\"unterminated@example.com", false},
        {"s\xC3\xB8ren@eksempel.dk", true},
        {"user@b\xC3\xBC"
         "cher.de",
         true},
        {"\xE7\x94\xA8\xE6\x88\xB7@\xE4\xBE\x8B\xE5\xAD\x90.\xE5\xB9\xBF\xE5\x91\x8A", true},
        // The edges of the non-ASCII ranges: U+009F, U+00A0, U+D7FF, U+F900, U+FDD0, U+FDF0,
        // U+FFEF, U+FFF0, and a code point beyond the Basic Multilingual Plane.
        {"a\xC2\x9F"
         "b@example.com",
         false},
        {"a\xC2\xA0"
         "b@example.com",
         true},
        {"a\xED\x9F\xBF"
         "b@example.com",
         true},
        {"a\xEF\xA4\x80"
         "b@example.com",
         true},
        {"a\xEF\xB7\x90"
         "b@example.com",
         false},
        {"a\xEF\xB7\xB0"
         "b@example.com",
         true},
        {"a\xEF\xBF\xAF"
         "b@example.com",
         true},
        {"a\xEF\xBF\xB0"
         "b@example.com",
         false},
        {"\xF0\x9F\x98\x80@example.com", false},
    };
    for (const auto& [address, valid] : cases) {
        EXPECT_EQ(email.FullMatch(address), valid) << address;
        EXPECT_EQ(email.Search(address), valid) << address;
    }
}

TEST_F(RegexEmailPatternTest, AnAddressInCapitalsPassesOnceLowerCased) {
    std::string address = "User.Name@Example.COM";
    EXPECT_FALSE(email.FullMatch(address));
    std::transform(address.begin(), address.end(), address.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_TRUE(email.FullMatch(address));
}

// Labels that can be split in exponentially many ways make a backtracking engine give up; the
// address then counts as invalid (it is: a top-level domain cannot end in "-").
TEST_F(RegexEmailPatternTest, AnAddressThatDefeatsBacktrackingFailsWithALoggedError) {
    Testing::LogCapture capture;
    std::string address = "a@";
    for (int i = 0; i < 20; ++i) {
        address += "a.";
    }
    address += "-";
    EXPECT_FALSE(email.FullMatch(address));
    // The log shows the first 60 characters of the pattern.
    EXPECT_EQ(capture.Errors(),
              std::vector<std::string>{"Regex::FullMatch(): matching the pattern \"" +
                                       emailPattern.substr(0, 60) +
                                       "...\" stopped early (match limit exceeded); the subject "
                                       "counts as not matching"});
}

}  // namespace
