/*
 * Checks the numbers behind the camera model: focal lengths derived from a field of view, their
 * scaling to another picture size, and the reading of a calibration from text, including the
 * messages for text that is refused.
 */
#include "platform/ar/CameraIntrinsics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::CameraIntrinsics;

TEST(CameraIntrinsicsTest, TheDefaultIsASixtyDegreeWebcam) {
    const CameraIntrinsics camera = CameraIntrinsics::FromFieldOfView(1280, 720);
    // Half the width over the tangent of half the angle: 640 / tan(30°) = 1108.51.
    EXPECT_NEAR(camera.fx, 1108.51, 0.01);
    EXPECT_EQ(camera.fx, camera.fy);
    EXPECT_EQ(camera.cx, 640);
    EXPECT_EQ(camera.cy, 360);
    // 16:9 at 60 degrees across is about 35.98 degrees high.
    EXPECT_NEAR(camera.VerticalFieldOfView(), 35.98f, 0.01f);
    // Focal lengths and centre shrink with the picture, so their ratio to its size, and with it
    // the field of view, stays the same.
    const CameraIntrinsics half = camera.ScaledTo(640, 360);
    EXPECT_NEAR(half.fx, 554.26, 0.01);
    EXPECT_EQ(half.cy, 180);
    EXPECT_NEAR(half.VerticalFieldOfView(), camera.VerticalFieldOfView(), 1e-4f);
}

TEST(CameraIntrinsicsTest, ParsesTheCalibrationSetting) {
    std::string error;
    // Size, two focal lengths and the centre make five parts; the distortion is then zero. Five
    // more values, as in the second text, set it.
    const auto plain = CameraIntrinsics::Parse("1920x1080 1400 1402.5 955 541", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->width, 1920);
    EXPECT_EQ(plain->fy, 1402.5);
    EXPECT_EQ(plain->distortion[0], 0);
    const auto distorted =
        CameraIntrinsics::Parse("640x480, 600, 600, 320, 240, -0.1, 0.02, 0, 0, 0.001", error);
    ASSERT_TRUE(distorted) << error;
    EXPECT_EQ(distorted->distortion[0], -0.1);
    EXPECT_EQ(distorted->distortion[4], 0.001);
}

TEST(CameraIntrinsicsTest, RefusesMalformedCalibrations) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "has 0 parts"},
        {"1280x720 1000 1000 640", "has 4 parts"},
        {"1280x720 1000 1000 640 360 0.1", "has 6 parts"},
        {"1280 1000 1000 640 360", "size \"1280\" is not WIDTHxHEIGHT"},
        {"0x720 1000 1000 640 360", "size \"0x720\" is not WIDTHxHEIGHT"},
        {"1280x720 1000 wide 640 360", "value \"wide\" is not a number"},
        {"1280x720 -1000 1000 640 360", "focal lengths must be positive"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message from the previous one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(CameraIntrinsics::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
