// Screenshots drawn on the GPU through EGL's surfaceless platform; a machine without it fails
// these tests with the reason instead of skipping them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "persistence/ScreenShotter.h"
#include "platform/codec/Image.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldRendering.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/World.h"

using namespace Persistence;

namespace {

using Engine::Camera;
using Engine::Color;
using Engine::Material;
using Engine::MeshShape;

// Draws a small room of coloured meshes with a real GL renderer, so the test can judge actual
// pixels. SetUp() creates the renderer, hands the world a plain pointer to it and fills the scene;
// TearDown() detaches it again.
class ScreenShotterGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed creation is a fatal failure, so SetUp() stops here and the test body is not
        // run. TearDown() still runs and then only clears a renderer that was not set.
        Engine::GlRenderer::CreateResult created = Engine::GlRenderer::Create();
        ASSERT_TRUE(created) << created.error;
        renderer = std::move(created.renderer);
        Engine::WorldRendering::Of(world).SetRenderer(renderer.get());
        Add("Floor", MeshShape::Plane(6, 6), {0.56f, 0.43f, 0.31f, 1}, {0, 0, 0});
        Add("BackWall", MeshShape::Quad(6, 3), {0.88f, 0.85f, 0.78f, 1}, {0, 1.5f, 2.5f});
        // Turned a quarter about y, the 6 wide wall runs along z from -3.5 to 2.5 and so meets the
        // back wall at z = 2.5.
        Engine::SceneObject& left =
            Add("LeftWall", MeshShape::Quad(6, 3), {0.84f, 0.82f, 0.76f, 1}, {-3, 1.5f, -0.5f});
        left.transform.SetRotation(Engine::Rotation::FromEuler({0, -90, 0}));
        Add("Cabinet", MeshShape::Box({1.2f, 0.8f, 0.45f}), {0.25f, 0.45f, 0.65f, 1},
            {-0.6f, 0.4f, 2.2f});
        Add("Box", MeshShape::Box({0.6f, 0.6f, 0.6f}), {0.80f, 0.12f, 0.10f, 1},
            {0.9f, 0.3f, 1.0f});
        Engine::SceneObject& eye = world.CreateObject("Main Camera");
        eye.transform.SetPositionAndRotation({1.2f, 1.6f, -2.6f},
                                             Engine::Rotation::FromEuler({14, -12, 0}));
        main = &eye.AddComponent<Camera>();
        main->isMain = true;
        main->clearFlags = Engine::CameraClearFlags::SolidColor;
        main->backgroundColor = {0.93f, 0.94f, 0.95f, 1};
        // A square window: the screenshot still comes out 16:9.
        main->SetPixelSize(600, 600);
    }
    void TearDown() override { Engine::WorldRendering::Of(world).SetRenderer(nullptr); }

    // Each material is held by its own unique_ptr in `materials`, so the raw pointer given to the
    // mesh renderer stays valid when the vector grows.
    Engine::SceneObject& Add(const std::string& name, MeshShape shape, const Color& color,
                             const glm::vec3& position) {
        auto& material = materials.emplace_back(std::make_unique<Material>());
        material->color = color;
        Engine::SceneObject& object = world.CreateObject(name);
        object.transform.SetPosition(position);
        auto& added = object.AddComponent<Engine::MeshRenderer>();
        added.mesh = shape;
        added.sharedMaterials = {material.get()};
        return object;
    }

    // Members are destroyed in reverse order: the world goes first, while the renderer and the
    // materials its mesh renderers point to are still alive.
    std::unique_ptr<Engine::GlRenderer> renderer;
    std::vector<std::unique_ptr<Material>> materials;
    Engine::World world;
    Camera* main = nullptr;
};

TEST_F(ScreenShotterGpuTest, JpegAndPngDecodeToTheAskedSizeAndShowTheRoom) {
    const std::string jpeg = ScreenShotter::SnapJpg(world, 1280, 720, 95);
    EXPECT_EQ(world.Find("_tempCam"), nullptr);
    const std::string path = ::testing::TempDir() + "korvan_room.png";
    const ScreenShotter::SavedPicture png = ScreenShotter::SnapPng(world, 1280, 720, path);
    ASSERT_TRUE(png) << png.error;
    EXPECT_EQ(world.Find("_tempCam"), nullptr);

    const Engine::ImageDecodeResult fromJpeg = Engine::Image::Decode(jpeg);
    const Engine::ImageDecodeResult fromPng = Engine::Image::Decode(png.bytes);
    ASSERT_TRUE(fromJpeg) << fromJpeg.error;
    ASSERT_TRUE(fromPng) << fromPng.error;
    for (const Engine::Image* picture : {&*fromJpeg.image, &*fromPng.image}) {
        EXPECT_EQ(picture->Width(), 1280);
        EXPECT_EQ(picture->Height(), 720);
        EXPECT_EQ(picture->Channels(), 3);
    }

    // Where a 16:9 view of the main camera sees the red box, the screenshot shows it.
    main->SetPixelSize(1280, 720);
    // The centre of the box's face nearest the camera: the box is 0.6 deep around z = 1.0, so that
    // face lies at 0.7.
    const glm::vec3 screen = main->WorldToScreenPoint({0.9f, 0.3f, 0.7f});
    // Screen y counts up from the bottom and picture rows down from the top, so y = 0 is row 719.
    // The PNG is read because it is lossless.
    const auto pixel =
        fromPng.image->Pixel(static_cast<int>(screen.x), 719 - static_cast<int>(screen.y));
    // The box's 0.80 red against 0.12 and 0.10 leaves wide room for shading, while the floor's
    // 0.56 to 0.43 would not pass.
    EXPECT_GT(pixel[0], 2 * pixel[1]);
    EXPECT_GT(pixel[0], 2 * pixel[2]);
}

}  // namespace
