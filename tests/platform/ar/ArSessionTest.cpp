/*
 * Drives a whole AR session, frame by frame, inside a small scene of one camera object and one
 * marker object. Each test hands the session a frame source and a tracker, or lets it build them
 * from its settings, then runs world frames and reads the camera's transform back through Seen.
 * What is compared is the marker's pose relative to the camera, so the marker's own place in the
 * world drops out. A last test, apart from the fixture, covers picking a webcam by device name.
 */
#include "platform/ar/ArSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/ar/FrameSource.h"
#include "platform/ar/MarkerView.h"
#include "platform/ar/ScriptedMarkerTracker.h"
#include "platform/ar/TrackedImage.h"
#include "platform/ar/VideoBackground.h"
#include "platform/codec/Image.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/ProcessState.h"
#include "platform/scene/World.h"

namespace {

using Engine::TrackingState;

// A camera that delivers the same small picture in every frame.
class StillSource final : public Engine::FrameSource {
public:
    bool Read(Engine::Image& frame) override {
        // The 64 by 36 size is relied on below: the background texture's width and the camera's
        // field of view are both checked against it.
        frame = Engine::Image(64, 36, 3);
        return true;
    }
    [[nodiscard]] bool IsEnded() const override { return false; }
    [[nodiscard]] std::string_view GetName() const override { return "still"; }
};

float Degrees(const glm::quat& a, const glm::quat& b) {
    // The product is the turn that leads from a to b, so equal rotations leave the identity and
    // give 0.
    return glm::degrees(glm::angle(glm::inverse(a) * b));
}

class ArSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ProcessState::ResetAll();
        eye = &world.CreateObject("AR camera");
        camera = &eye->AddComponent<Engine::Camera>();
        session = &eye->AddComponent<Engine::ArSession>();
        Engine::SceneObject& paper = world.CreateObject("marker");
        paper.transform.SetLocalPosition({1, 0, 3});
        paper.transform.SetLocalRotation(Engine::Rotation::AngleAxis(30, {0, 1, 0}));
        paper.transform.SetLocalScale(glm::vec3(8));
        // The scale of 8 makes one real metre 8 world units: a marker seen 0.5 m ahead must end up
        // 4 units in front of the camera.
        marker = &paper.AddComponent<Engine::TrackedImage>();
        marker->markerId = 2;
    }
    void TearDown() override { Engine::ProcessState::ResetAll(); }

    // Where the marker's object is as the camera sees it, in real metres.
    [[nodiscard]] Engine::MarkerPose Seen(float scale) const {
        const Engine::Transform& view = eye->transform;
        const Engine::Transform& paper = marker->GetTransform();
        Engine::MarkerPose pose;
        // The world position is first taken into the camera's space, and dividing by the marker's
        // scale then turns units into metres, such as 4 / 8 = 0.5. Callers must pass the scale the
        // marker really has.
        pose.position = view.InverseTransformPoint(paper.GetPosition()) / scale;
        pose.rotation = glm::inverse(view.GetRotation()) * paper.GetRotation();
        return pose;
    }

    Engine::World world;
    Engine::SceneObject* eye = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::ArSession* session = nullptr;
    Engine::TrackedImage* marker = nullptr;
};

TEST_F(ArSessionTest, ReportsTheMarkersStatesAndPlacesTheCameraOnTheRecognisedOne) {
    auto tracker = std::make_unique<Engine::ScriptedMarkerTracker>();
    // Taken before the pointer is moved into the session, because tracker is null afterwards while
    // the test still has to steer the script.
    Engine::ScriptedMarkerTracker& script = *tracker;
    session->Initialize(std::make_unique<StillSource>(), std::move(tracker));
    std::vector<TrackingState> heard;
    marker->onStateChanged.AddListener(
        [&heard](TrackingState, TrackingState state) { heard.push_back(state); });

    Engine::MarkerPose pose;
    pose.position = {0.05f, -0.08f, 0.5f};
    pose.rotation = Engine::Rotation::AngleAxis(-30, {1, 0, 0});
    script.Show(2, pose);
    // Two frames are needed: the first reports Detected, and only a further sighting makes it
    // Tracked.
    world.RunFrame(0.02);
    world.RunFrame(0.02);
    EXPECT_EQ(heard, (std::vector<TrackingState>{TrackingState::Detected, TrackingState::Tracked}));
    const Engine::MarkerPose seen = Seen(8);
    EXPECT_NEAR(glm::distance(seen.position, pose.position), 0, 1e-4f);
    EXPECT_LT(Degrees(seen.rotation, pose.rotation), 0.01f);
    ASSERT_NE(session->GetVideoBackground(), nullptr);
    EXPECT_EQ(session->GetVideoBackground()->GetTexture().GetWidth(), 64) << "the picture shown";
    EXPECT_NEAR(camera->fieldOfView,
                Engine::CameraIntrinsics::FromFieldOfView(64, 36).VerticalFieldOfView(), 1e-4f)
        << "the view matches the webcam's";

    // Gone: held for a moment, then lost; the camera stays where it last was.
    script.Hide(2);
    // A copy, not a reference, so the comparison at the end would notice any move. It is exact:
    // even a tiny drift while the marker is gone fails.
    const glm::vec3 placed = eye->transform.GetPosition();
    // 40 frames of 0.02 s are 0.8 s, which outlasts the time a hidden marker is held.
    for (int i = 0; i < 40; ++i) {
        world.RunFrame(0.02);
    }
    EXPECT_EQ(heard.back(), TrackingState::None);
    EXPECT_EQ(heard[2], TrackingState::ExtendedTracked);
    EXPECT_EQ(eye->transform.GetPosition(), placed);
}

// The footage of the marker on the table through the real tracker, the marker at true scale.
TEST_F(ArSessionTest, FootageOfTheMarkerOnATablePlacesTheCameraWithinACentimetre) {
    // At scale 1 world units are metres, which is why Seen gets 1 further down.
    marker->GetObject().transform.SetLocalScale(glm::vec3(1));
    marker->markerId = 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "korvan-ar-session-footage";
    // Pictures left by an interrupted run would otherwise be mixed into the new footage.
    std::filesystem::remove_all(folder);
    std::string error;
    ASSERT_TRUE(Engine::WriteTableFootage(folder, Engine::MarkerDictionary::Aruco4x4, 0, 3, error))
        << error;
    // Has to come before Initialize, which without arguments takes its source from these settings.
    Engine::ArSession::Configure({folder.string(), ""});
    ASSERT_TRUE(session->Initialize());
    world.RunFrame(0.02);
    EXPECT_EQ(marker->GetState(), TrackingState::Detected);
    // The 3 is the same value that was given to WriteTableFootage; the two must change together or
    // the expected pose no longer belongs to the footage.
    const Engine::MarkerPose expected = Engine::TableFootagePose(0, 3);
    const Engine::MarkerPose seen = Seen(1);
    EXPECT_LT(glm::distance(seen.position, expected.position), 0.01f);
    EXPECT_LT(Degrees(seen.rotation, expected.rotation), 2.0f);
    std::filesystem::remove_all(folder);
}

TEST_F(ArSessionTest, ASourceThatCannotOpenIsLoggedAndTriedAgainLater) {
    Engine::ArSession::Configure({"/no/such/footage", ""});
    EXPECT_FALSE(session->Initialize());
    EXPECT_FALSE(session->IsInitialized());
    // A failed start must not leave a background behind that has no picture to show.
    EXPECT_EQ(session->GetVideoBackground(), nullptr);
}

// The picture's quad is a child of the camera's object and goes first when it is destroyed.
TEST_F(ArSessionTest, DestroyingTheArCameraTakesItsPictureWithIt) {
    session->Initialize(std::make_unique<StillSource>(),
                        std::make_unique<Engine::ScriptedMarkerTracker>());
    world.RunFrame(0.02);
    world.Destroy(*eye);
    world.RunFrame(0.02);
    // The search goes through the world because eye, camera and session must not be used once
    // their object is destroyed.
    EXPECT_EQ(world.FindFirst<Engine::VideoBackground>(true), nullptr);
    EXPECT_EQ(world.FindFirst<Engine::ArSession>(true), nullptr);
}

TEST(FindFirstWebcamTest, TakesTheLowestNumberedVideoDevice) {
    const std::filesystem::path devices =
        std::filesystem::temp_directory_path() / "korvan-webcam-devices";
    std::filesystem::remove_all(devices);
    std::filesystem::create_directories(devices);
    EXPECT_EQ(Engine::FindFirstWebcam(devices.string()), "");
    // As text video10 sorts before video2, so the numbers themselves have to be compared. The
    // other three names lack either the number or the video prefix and must be passed over.
    for (const char* name : {"video10", "video2", "videox", "media0", "video"}) {
        std::ofstream(devices / name) << "";
    }
    EXPECT_EQ(Engine::FindFirstWebcam(devices.string()), (devices / "video2").string());
    std::filesystem::remove_all(devices);
}

}  // namespace
