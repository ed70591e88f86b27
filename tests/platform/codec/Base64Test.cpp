/*
 * Holds the codec to exact results in both directions: the text Encode must produce, and the text
 * Decode must accept or refuse. Since the expected text is written out, matching mistakes in the
 * two functions cannot cancel out unnoticed. The malformed cases compare the whole message, so a
 * changed wording or position fails here.
 */
#include "platform/codec/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::Base64;

TEST(Base64Test, EncodesAndDecodesTheRfc4648Vectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        const Engine::Base64DecodeResult decoded = Base64::Decode(text);
        ASSERT_TRUE(decoded) << text << ": " << decoded.error;
        EXPECT_EQ(*decoded.bytes, bytes);
    }
}

TEST(Base64Test, EveryByteValueSurvivesARoundTrip) {
    std::string bytes;
    // The counter is signed so that the loop can end at -1. Counting down puts FF FE FD first,
    // whose 24 bits split into 63, 63, 59 and 61, the digits "//79".
    for (int value = 255; value >= 0; --value) {
        bytes.push_back(static_cast<char>(value));
    }
    const std::string text = Base64::Encode(bytes);
    EXPECT_EQ(text.substr(0, 8), "//79/Pv6");
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    const Engine::Base64DecodeResult decoded = Base64::Decode(text);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(*decoded.bytes, bytes);
}

TEST(Base64Test, MalformedTextIsAnErrorNamingWhereItIsWrong) {
    // The length is judged before the characters: the nine-character text with a newline gets the
    // length error, while the four-character one is refused for the newline itself. In "Zh==" the
    // h stands for 33, binary 100001; only its top two bits belong to the byte, and the leftover
    // 0001 is refused.
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9", "Base64 text has 3 characters, which is not a multiple of 4"},
        {"Zm9vYg", "Base64 text has 6 characters, which is not a multiple of 4"},
        {"Zm9v!A==", "Base64 text has character '!' at position 4, which is not allowed there"},
        {"Zm9v\nYmFy", "Base64 text has 9 characters, which is not a multiple of 4"},
        {"Zm\n9", "Base64 text has byte 0x0A at position 2, which is not allowed there"},
        {"Zm9v-_==", "Base64 text has character '-' at position 4, which is not allowed there"},
        {"Zg==Zg==", "Base64 text has padding '=' at position 2, which is not allowed there"},
        {"Z===", "Base64 text has padding '=' at position 1, which is not allowed there"},
        {"====", "Base64 text has padding '=' at position 0, which is not allowed there"},
        {"Zh==", "Base64 text has non-zero bits after the last byte at position 1"},
        {"Zm9=", "Base64 text has non-zero bits after the last byte at position 2"},
    };
    for (const auto& [text, error] : cases) {
        const Engine::Base64DecodeResult decoded = Base64::Decode(text);
        EXPECT_FALSE(decoded) << text;
        EXPECT_EQ(decoded.error, error) << text;
    }
}

}  // namespace
