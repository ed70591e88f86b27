#include "platform/render/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/codec/Image.h"
#include "support/LogCapture.h"

namespace {

using Engine::Color;
using Engine::Image;
using Engine::Texture;
using ::testing::ElementsAre;

TEST(TextureTest, PicturesBecomeRgbaRowsBottomFirst) {
    // 2 x 2 RGB: top row red, green; bottom row blue, white.
    Image picture(2, 2, 3);
    const std::uint8_t top[] = {255, 0, 0, 0, 255, 0};
    const std::uint8_t bottom[] = {0, 0, 255, 255, 255, 255};
    std::copy(std::begin(top), std::end(top), picture.Pixel(0, 0).data());
    std::copy(std::begin(bottom), std::end(bottom), picture.Pixel(0, 1).data());

    Texture texture;
    const int before = texture.GetRevision();
    ASSERT_TRUE(texture.SetPixels(picture));
    EXPECT_EQ(texture.GetWidth(), 2);
    EXPECT_EQ(texture.GetHeight(), 2);
    EXPECT_EQ(texture.GetPixels().size(), 16u);
    EXPECT_NE(texture.GetRevision(), before);
    EXPECT_EQ(texture.GetPixel(0, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(texture.GetPixel(1, 0), (Color{1, 1, 1, 1}));
    EXPECT_EQ(texture.GetPixel(0, 1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture.GetPixel(1, 1), (Color{0, 1, 0, 1}));

    // Once uploaded, a texture that is not readable keeps only its size.
    texture.ReleasePixels();
    EXPECT_FALSE(texture.HasPixels());
    EXPECT_EQ(texture.GetWidth(), 2);
}

TEST(TextureTest, AlphaPixelsAreWhiteWithTheirAlphaUntilRgbaReplacesThem) {
    Testing::LogCapture log;
    Texture texture;
    ASSERT_TRUE(texture.SetAlphaPixels(2, 1, {0, 51}));
    EXPECT_EQ(texture.GetChannels(), 1);
    EXPECT_EQ(texture.GetPixels().size(), 2u);
    EXPECT_EQ(texture.GetPixel(0, 0), (Color{1, 1, 1, 0}));
    EXPECT_EQ(texture.GetPixel(1, 0), (Color{1, 1, 1, 0.2f}));
    EXPECT_FALSE(texture.SetAlphaPixels(2, 2, {1, 2, 3}));
    EXPECT_EQ(texture.GetChannels(), 1);
    ASSERT_TRUE(texture.SetPixels(1, 1, {10, 20, 30, 255}));
    EXPECT_EQ(texture.GetChannels(), 4);
    EXPECT_THAT(log.Errors(),
                ElementsAre("Texture::SetAlphaPixels(): 3 bytes given for 2 x 2 alpha pixels; "
                            "give 4"));
}

TEST(TextureTest, MismatchedPixelsAndReadsOutsideAreRefusedWithAReason) {
    Testing::LogCapture log;
    Texture texture;
    EXPECT_TRUE(texture.SetPixels(1, 1, {10, 20, 30, 255}));
    EXPECT_FALSE(texture.SetPixels(2, 2, {1, 2, 3, 4}));
    EXPECT_FALSE(texture.SetPixels(0, 4, {}));
    EXPECT_FALSE(texture.SetPixels(Image()));
    EXPECT_EQ(texture.GetPixel(1, 0), Color::Clear());
    texture.ReleasePixels();
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Clear());
    EXPECT_THAT(
        log.Errors(),
        ElementsAre("Texture::SetPixels(): 4 bytes given for 2 x 2 RGBA pixels; give 16",
                    "Texture::SetPixels(): the size 0 x 4 is empty; give at least 1 x 1 pixels",
                    "Texture::SetPixels(): the picture is empty; decode or draw it first",
                    "Texture::GetPixel(): (1, 0) is outside the 1 x 1 pixels",
                    "Texture::GetPixel(): the texture keeps no pixels in memory; set readable "
                    "before it is uploaded"));
    EXPECT_EQ(texture.GetWidth(), 1);  // the refused calls changed nothing
}

}  // namespace
