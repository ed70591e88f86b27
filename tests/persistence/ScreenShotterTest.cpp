/*
 * Checks screenshots without a GPU: a fake renderer is set on the world, notes the camera values
 * and target of each draw, and answers the read-back with a fixed byte. A shot draws into a target
 * and then reads the pixels from that same target, and the tests look at both ends, what was asked
 * of the renderer and what picture or bytes came back. Others cover the reuse of targets, misuse
 * that must log an error, and files on disk. The recorded values are copies, because the temporary
 * camera is gone by the time a shot returns.
 */
#include "persistence/ScreenShotter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codec/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldRendering.h"
#include "platform/scene/World.h"
#include "support/LogCapture.h"

using namespace Persistence;

namespace {

using Engine::Camera;

// Remembers what the screenshot asked of the renderer.
class RecordingRenderer final : public Engine::Renderer {
public:
    void Render(const Camera& camera) override {
        // Without a target texture the size and depth are recorded as 0, which no test here
        // expects.
        const Engine::RenderTarget* target = camera.targetTexture.Get();
        rendered.push_back({camera.GetObject().name, camera.GetTransform().GetPosition(),
                            camera.fieldOfView, camera.clearFlags, camera.backgroundColor.g,
                            camera.cullingMask, camera.isMain, target ? target->width : 0,
                            target ? target->height : 0, target ? target->depthBits : 0});
        // Kept for comparing addresses only; after a release it may point to a target that no
        // longer exists, so it must not be dereferenced.
        lastTarget = target;
    }
    // Fills the picture with 200 so that a test can recognise pixels that came through here, and
    // returns `answer`, which lets a test play a failed read-back.
    bool ReadPixels(const Engine::RenderTarget* source, int, int, Engine::Image& picture) override {
        // The null check matters: before the first draw `lastTarget` is null too, and two nulls
        // would count as a match.
        readFromLastTarget = source != nullptr && source == lastTarget;
        channels = picture.Channels();
        for (std::uint8_t& value : picture.Pixels()) {
            value = 200;
        }
        return answer;
    }
    // Overwritten by each call, so it tells of the latest release only. A target released after
    // its successor was drawn gives false.
    void Release(const Engine::RenderTarget& target) override { released = &target == lastTarget; }
    [[nodiscard]] std::string_view GetName() const override { return "recording"; }

    struct Call {
        std::string objectName;
        glm::vec3 position;
        float fieldOfView;
        Engine::CameraClearFlags clearFlags;
        // Green alone stands for the colour; the fixture's 0.7 differs from its red 0.1 and blue
        // 0.3, so mixed-up channels would show.
        float backgroundGreen;
        int cullingMask;
        bool isMain;
        int width;
        int height;
        int depthBits;
    };
    std::vector<Call> rendered;
    const Engine::RenderTarget* lastTarget = nullptr;
    bool readFromLastTarget = false;
    bool released = false;
    int channels = 0;
    bool answer = true;
};

class ScreenShotterTest : public ::testing::Test {
protected:
    // The main camera gets values unlike the defaults, a field of view of 40 against 60 and a mask
    // of 1 against ~0, so a test can tell a copied value from a default one.
    void SetUp() override {
        Engine::WorldRendering::Of(world).SetRenderer(&renderer);
        Engine::SceneObject& eye = world.CreateObject("Main");
        eye.transform.SetPosition({1, 2, 3});
        main = &eye.AddComponent<Camera>();
        main->isMain = true;
        main->fieldOfView = 40;
        main->clearFlags = Engine::CameraClearFlags::SolidColor;
        main->backgroundColor = {0.1f, 0.7f, 0.3f, 1};
        main->cullingMask = 1;
        main->SetPixelSize(800, 800);
    }
    void TearDown() override { Engine::WorldRendering::Of(world).SetRenderer(nullptr); }

    // Declared before the world, which holds a pointer to it, so that it outlives the world.
    RecordingRenderer renderer;
    Engine::World world;
    Camera* main = nullptr;
};

TEST_F(ScreenShotterTest, ATemporaryCameraTakesOverTheViewAndIsGoneAfterwards) {
    const std::size_t rootsBefore = world.GetRootCount();
    const Engine::Image picture = ScreenShotter::Snap(world, 1280, 720);
    ASSERT_EQ(renderer.rendered.size(), 1u);
    const RecordingRenderer::Call& call = renderer.rendered[0];
    EXPECT_EQ(call.objectName, "_tempCam");
    EXPECT_EQ(call.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(call.fieldOfView, 40);
    EXPECT_EQ(call.clearFlags, Engine::CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(call.backgroundGreen, 0.7f);
    // Everything else keeps the defaults, the culling mask included.
    EXPECT_EQ(call.cullingMask, ~0);
    EXPECT_FALSE(call.isMain);
    EXPECT_EQ(call.width, 1280);
    EXPECT_EQ(call.height, 720);
    EXPECT_EQ(call.depthBits, 24);
    EXPECT_TRUE(renderer.readFromLastTarget);
    EXPECT_FALSE(renderer.released) << "the target is kept for the next shot";
    EXPECT_EQ(renderer.channels, 3);
    EXPECT_EQ(picture.Width(), 1280);
    EXPECT_EQ(picture.Height(), 720);
    EXPECT_EQ(picture.Pixel(0, 0)[0], 200);
    EXPECT_EQ(world.Find("_tempCam"), nullptr);
    EXPECT_EQ(world.GetRootCount(), rootsBefore);
    EXPECT_EQ(Camera::GetMain(world), main);
}

TEST_F(ScreenShotterTest, ShotsOfOneSizeShareATargetAndAnotherSizeReleasesIt) {
    (void)ScreenShotter::Snap(world, 1280, 720);
    const Engine::RenderTarget* first = renderer.lastTarget;
    (void)ScreenShotter::Snap(world, 1280, 720);
    EXPECT_EQ(renderer.lastTarget, first);
    EXPECT_FALSE(renderer.released);
    // Released before the new one is drawn: `released` compares with the last target drawn.
    (void)ScreenShotter::Snap(world, 640, 480);
    EXPECT_TRUE(renderer.released);
    ASSERT_EQ(renderer.rendered.size(), 3u);
    EXPECT_EQ(renderer.rendered[2].width, 640);
    EXPECT_EQ(renderer.rendered[2].height, 480);
    EXPECT_TRUE(renderer.readFromLastTarget);
}

TEST_F(ScreenShotterTest, AGivenCameraIsUsedInsteadOfTheMainOne) {
    Engine::SceneObject& side = world.CreateObject("Side");
    side.transform.SetPosition({-4, 1, 0});
    // Its field of view stays at the default 60, which cannot be mistaken for the main camera's
    // 40.
    const Camera& other = side.AddComponent<Camera>();
    (void)ScreenShotter::Snap(world, 64, 32, &other);
    ASSERT_EQ(renderer.rendered.size(), 1u);
    EXPECT_EQ(renderer.rendered[0].position, glm::vec3(-4, 1, 0));
    EXPECT_EQ(renderer.rendered[0].fieldOfView, 60);
}

TEST_F(ScreenShotterTest, MisuseAndFailedReadBacksGiveNoPicture) {
    Testing::LogCapture log;
    EXPECT_TRUE(ScreenShotter::Snap(world, 0, 720).IsEmpty());
    EXPECT_TRUE(ScreenShotter::SnapJpg(world, 1280, -1, 95).empty());
    // The read-back now fails: the bytes are empty, the temporary camera is still removed, and no
    // error for it joins the list below.
    renderer.answer = false;
    EXPECT_TRUE(ScreenShotter::SnapPng(world, 16, 16).empty());
    EXPECT_EQ(world.Find("_tempCam"), nullptr);
    main->isMain = false;
    EXPECT_TRUE(ScreenShotter::Snap(world, 16, 16).IsEmpty());
    Engine::World elsewhere;
    Camera& stranger = elsewhere.CreateObject("Stranger").AddComponent<Camera>();
    EXPECT_TRUE(ScreenShotter::Snap(world, 16, 16, &stranger).IsEmpty());
    // One line for each misuse, in call order. Snap() does the reporting, so the bad size given to
    // SnapJpg() appears under that name too.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "ScreenShotter::Snap(): 0 x 720 pixels is empty; give at least 1 x 1",
                  "ScreenShotter::Snap(): 1280 x -1 pixels is empty; give at least 1 x 1",
                  "ScreenShotter::Snap(): there is no main camera; give a camera or set isMain "
                  "on one",
                  "ScreenShotter::Snap(): the camera is not in this world"}));
}

TEST_F(ScreenShotterTest, SavingWritesTheSameBytesOrSaysWhyNot) {
    const std::string path = ::testing::TempDir() + "korvan_screenshot_test.png";
    const ScreenShotter::SavedPicture saved = ScreenShotter::SnapPng(world, 8, 4, path);
    ASSERT_TRUE(saved) << saved.error;
    const Engine::ImageDecodeResult decoded = Engine::Image::Decode(saved.bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.image->Width(), 8);
    // Binary mode keeps line ends untouched for the byte comparison. The extra parentheses below
    // stop the declaration from being read as a function.
    std::ifstream file(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(written, saved.bytes);

    // The folder does not exist, so writing fails, but the picture was already encoded: the result
    // is false and still carries the bytes.
    const ScreenShotter::SavedPicture failed =
        ScreenShotter::SnapJpg(world, 8, 4, "/nonexistent-folder/shot.jpg", 90);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.bytes.empty());
    EXPECT_EQ(failed.error,
              "ScreenShotter::SnapJpg(): cannot write \"/nonexistent-folder/shot.jpg\": No such "
              "file or directory");
}

}  // namespace
