// Draws through the GL renderer on EGL's surfaceless platform, like the renderer's own tests.

#include "platform/ar/VideoBackground.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/codec/Image.h"
#include "platform/math/Rotation.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/World.h"
#include "support/LogCapture.h"

namespace {

using Engine::Camera;
using Engine::Image;
using Engine::VideoBackground;

// A 16:9 picture, the aspect that the expected plane sizes below are worked out with.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// A frame whose left half is red and right half blue, with a green top row band.
Image SplitFrame(int width, int height) {
    Image frame(width, height, 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto pixel = frame.Pixel(x, y);
            // Row 0 is the top of the image. In a frame 180 rows high, the green band covers rows
            // 0 to 44. Each pixel sets one channel and relies on the others starting at zero.
            if (y < height / 4) {
                pixel[1] = 200;
            } else if (x < width / 2) {
                pixel[0] = 200;
            } else {
                pixel[2] = 200;
            }
        }
    }
    return frame;
}

// Sets up a camera with the background plane as its child, the arrangement in which the plane
// follows the camera. The world owns both objects, and the raw pointers stay usable for as long as
// it keeps them.
class VideoBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneObject& eye = world.CreateObject("AR camera");
        // Away from the origin, so a plane placed in world space without regard to the camera
        // would fail the distance check.
        eye.transform.SetPosition({1, 2, 3});
        camera = &eye.AddComponent<Camera>();
        camera->SetPixelSize(kWidth, kHeight);
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        Engine::SceneObject& plane = world.CreateObject("Video", &eye);
        background = &plane.AddComponent<VideoBackground>();
        world.RunFrame(0.02f);
    }

    // Runs one world frame so that changed settings take effect, draws, and returns the colour at
    // a point given as fractions of the view, with y counted upwards. For example, y = 0.9 gives
    // row 179 - 162 = 17, inside the green band.
    std::array<int, 3> Shoot(Engine::GlRenderer& renderer, float x, float y) {
        world.RunFrame(0.02f);
        renderer.Render(*camera);
        Image picture(kWidth, kHeight, 3);
        EXPECT_TRUE(renderer.ReadPixels(nullptr, 0, 0, picture));
        // Read back bottom row first.
        const auto pixel = picture.Pixel(static_cast<int>(x * kWidth),
                                         kHeight - 1 - static_cast<int>(y * kHeight));
        return {pixel[0], pixel[1], pixel[2]};
    }

    Engine::World world;
    Camera* camera = nullptr;
    VideoBackground* background = nullptr;
};

TEST_F(VideoBackgroundTest, FillsTheViewWithTheFrameCroppedToItsAspect) {
    // A 4:3 frame behind a 16:9 view: as wide as the view, its top and bottom cut off.
    ASSERT_TRUE(background->SetFrame(SplitFrame(400, 300)));
    background->Fit();
    const Engine::Transform& plane = background->GetTransform();
    // 95 % of the way from 0.3 to 1000, which is 950.015.
    const float distance = 0.3f + (1000.0f - 0.3f) * 0.95f;
    EXPECT_NEAR(glm::length(plane.GetPosition() - glm::vec3(1, 2, 3)), distance, 1e-2f);
    // The tangent of half a 60 degree field of view gives a view about 1097 high at that distance
    // and 1950 wide. The 4:3 plane is then about 1463 high, so a quarter of its height falls
    // outside the view.
    const float viewHeight = 2 * distance * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(plane.localScale.x, viewHeight * 16 / 9, 1e-2f);
    EXPECT_NEAR(plane.localScale.y, viewHeight * 16 / 9 * 3 / 4, 1e-2f);
    // Turning the camera turns the picture with it.
    camera->GetTransform().SetRotation(Engine::Rotation::AngleAxis(90, {0, 1, 0}));
    background->Fit();
    // Forward is +z, and a quarter turn about y makes it +x, so the whole distance now adds to the
    // camera's x of 1.
    EXPECT_NEAR(plane.GetPosition().x, 1 + distance, 1e-2f);
}

TEST_F(VideoBackgroundTest, DrawsTheFrameUnlitBehindTheScene) {
    Engine::GlRenderer::CreateResult created = Engine::GlRenderer::Create();
    ASSERT_TRUE(created) << created.error;
    // This frame has the view's own aspect, so nothing is cropped and fractions of the view are
    // also fractions of the frame.
    ASSERT_TRUE(background->SetFrame(SplitFrame(320, 180)));
    // A white box in front of the camera's right half.
    Engine::Material white;
    // The renderer is given this local's address, so the material must live until the last picture
    // is drawn.
    white.color = {1, 1, 1, 1};
    Engine::SceneObject& box = world.CreateObject("Box");
    // Relative to the camera at (1, 2, 3), the box is 0.6 to the right and 2 ahead.
    box.transform.SetPosition({1.6f, 2, 5});
    auto& boxRenderer = box.AddComponent<Engine::MeshRenderer>();
    boxRenderer.mesh = Engine::MeshShape::Box({0.3f, 0.3f, 0.3f});
    boxRenderer.sharedMaterials = {&white};

    // Unlit: the frame's own colours, not shaded by the light.
    const auto left = Shoot(*created.renderer, 0.25f, 0.4f);
    EXPECT_NEAR(left[0], 200, 2);
    EXPECT_NEAR(left[1], 0, 2);
    const auto top = Shoot(*created.renderer, 0.25f, 0.9f);
    EXPECT_NEAR(top[1], 200, 2);
    const auto right = Shoot(*created.renderer, 0.9f, 0.2f);
    EXPECT_NEAR(right[2], 200, 2);
    // Projects the centre of the box: at depth 2 the view is about 4.11 wide, so 0.6 to the right
    // is 0.146 of the width, giving x = 0.646.
    const auto onBox = Shoot(*created.renderer,
                             0.5f + 0.6f / (2 * 2 * std::tan(glm::radians(30.0f)) * 16 / 9), 0.5f);
    // The box is shaded by the light, so its exact brightness is left open. The frame is blue at
    // this point, so strong red and green can come only from the box.
    EXPECT_GT(onBox[0], 100) << "the box is hidden by the background";
    EXPECT_GT(onBox[1], 100);

    // Mirrored, left and right swap.
    background->mirror = true;
    // The same point was red before. The frame is not set again, so the flag must act on the
    // picture already held.
    const auto mirrored = Shoot(*created.renderer, 0.25f, 0.4f);
    EXPECT_NEAR(mirrored[2], 200, 2);
}

TEST_F(VideoBackgroundTest, AnEmptyFrameKeepsTheLastOne) {
    ASSERT_TRUE(background->SetFrame(SplitFrame(8, 6)));
    // Capture starts after the valid frame, so the single error counted below belongs to the empty
    // one.
    Testing::LogCapture log;
    EXPECT_FALSE(background->SetFrame(Image()));
    EXPECT_EQ(background->GetTexture().GetWidth(), 8);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
