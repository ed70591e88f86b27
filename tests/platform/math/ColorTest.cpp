/*
 * Checks parsing of hex colour text into float channels and formatting back. Malformed text yields
 * an empty optional, and formatted text has eight upper-case digits.
 */
#include "platform/math/Color.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Color;

TEST(ColorTest, FromHexReadsSixAndEightDigitColours) {
    const std::optional<Color> opaque = Color::FromHex("#FF8000");
    ASSERT_TRUE(opaque.has_value());
    EXPECT_FLOAT_EQ(opaque->r, 1);
    // A digit pair is divided by 255, so 0x80 gives 128/255, slightly above one half.
    EXPECT_FLOAT_EQ(opaque->g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(opaque->b, 0);
    EXPECT_FLOAT_EQ(opaque->a, 1);

    const std::optional<Color> translucent = Color::FromHex("#0a0B0c80");
    ASSERT_TRUE(translucent.has_value());
    EXPECT_FLOAT_EQ(translucent->r, 10.0f / 255.0f);
    EXPECT_FLOAT_EQ(translucent->b, 12.0f / 255.0f);
    EXPECT_FLOAT_EQ(translucent->a, 128.0f / 255.0f);
}

TEST(ColorTest, FromHexRejectsAnythingElse) {
    const std::vector<std::string> texts = {
        "", "#", "FF8000", "#FF800", "#FF80000", "#FF8000FF0", "#GG8000", "#FF 000", "ff8000ff"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Color::FromHex(text).has_value());
    }
}

TEST(ColorTest, ToHexRoundsClampsAndRoundTrips) {
    EXPECT_EQ(Color::FromHex("#12AbEf7F")->ToHex(), "#12ABEF7F");
    // 0.5 * 255 = 127.5 rounds up to 128 (80) and 0.2 * 255 is 51 (33), while -1 and 2 clamp to 00
    // and FF.
    EXPECT_EQ((Color{0.5f, 0.2f, -1, 2}).ToHex(), "#803300FF");
    EXPECT_EQ(Color::Clear().ToHex(), "#00000000");
    EXPECT_EQ(Color::FromHex(Color::Black().ToHex()), Color::Black());
}

}  // namespace
