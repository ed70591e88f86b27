/*
 * Runs marker tracking end to end: rendered marker views go to PNG files, a frame source opens
 * their folder, and a feed component on the camera object passes frames to the tracker and the
 * video background while the world runs. The feed receives plain pointers to the source, the
 * tracker and the background. The source and tracker are declared before the world, so they are
 * destroyed after it and outlive the feed.
 */
#include "platform/ar/MarkerTrackingFeed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ar/ArucoMarkerTracker.h"
#include "platform/ar/FrameSource.h"
#include "platform/ar/MarkerView.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"

namespace {

using Engine::TrackingState;

// Camera footage in a folder, as --ar-source gives it: the marker in two frames, then gone.
TEST(MarkerTrackingFeedTest, TracksAndShowsEachNewFrameOfTheSource) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "korvan-tracking-feed";
    // Images left by an aborted run would otherwise be picked up as extra frames and break the
    // count of three.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const Engine::CameraIntrinsics camera = Engine::CameraIntrinsics::FromFieldOfView(640, 360);
    Engine::MarkerPose pose;
    pose.position = {0, 0, 0.5f};
    pose.rotation = Engine::Rotation::AngleAxis(-50, {1, 0, 0});
    // The third picture is an empty view, so the tracker loses a marker it has already followed
    // for two frames.
    const bool shown[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        std::vector<Engine::MarkerInView> markers;
        if (shown[i]) {
            markers.push_back({2, 0.1f, pose});
        }
        // The temporary stream closes at the end of the statement, so each PNG is complete on disk
        // before the folder is opened.
        std::ofstream(folder / ("frame-" + std::to_string(i) + ".png"), std::ios::binary)
            << Engine::RenderMarkerView(Engine::MarkerDictionary::Aruco4x4, markers, camera)
                   .EncodePng();
    }
    Engine::FrameSourceResult source = Engine::OpenFrameSource(folder, false);
    ASSERT_TRUE(source) << source.error;
    Engine::ArucoMarkerTracker tracker;
    tracker.AddMarker(2, 0.1f);

    Engine::World world;
    Engine::SceneObject& eye = world.CreateObject("AR camera");
    eye.AddComponent<Engine::Camera>();
    auto& background = world.CreateObject("Video", &eye).AddComponent<Engine::VideoBackground>();
    auto& feed = eye.AddComponent<Engine::MarkerTrackingFeed>();
    feed.background = &background;
    feed.SetSource(source.source.get());
    feed.SetTracker(&tracker);

    // Four states for three files: the last run finds no new picture, so the state from the third
    // one must stand.
    const TrackingState expected[] = {TrackingState::Detected, TrackingState::Tracked,
                                      TrackingState::ExtendedTracked,
                                      TrackingState::ExtendedTracked};
    for (const TrackingState state : expected) {
        world.RunFrame(0.02f);
        EXPECT_EQ(tracker.GetState(2), state);
    }
    // The folder ended: the fourth frame tracked nothing and the last picture stays.
    EXPECT_EQ(feed.GetTrackedFrames(), 3);
    EXPECT_EQ(background.GetTexture().GetWidth(), 640);
    EXPECT_EQ(background.GetTexture().GetHeight(), 360);
    std::filesystem::remove_all(folder);
}

}  // namespace
