/*
 * Draws markers at known poses into synthetic pictures, runs them through the tracker and compares
 * the poses it finds with the ones drawn. PoseNear is the shared yardstick, and OnTable builds the
 * poses. Time is an argument of Track, so holding and losing a marker is tested by counting
 * frames, without waiting. A marker has to be added with its size before it is tracked, as the
 * size is what turns its extent in the picture into a distance.
 */
#include "platform/ar/ArucoMarkerTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/ar/MarkerView.h"
#include "platform/math/Rotation.h"

namespace {

using Engine::ArucoMarkerTracker;
using Engine::CameraIntrinsics;
using Engine::Image;
using Engine::MarkerDictionary;
using Engine::MarkerInView;
using Engine::MarkerPose;
using Engine::TrackingState;

// Side length in metres, for tests where the size itself does not matter.
constexpr float kSize = 0.1f;

// A marker lying on a table, seen from the camera: tilted back by `pitch` about the camera's X,
// turned by `yaw` about its own normal.
MarkerPose OnTable(const glm::vec3& position, float pitch, float yaw) {
    MarkerPose pose;
    pose.position = position;
    // Facing the camera first (its +Y towards -Z of the camera), then tilted and turned.
    const glm::quat facing = Engine::Rotation::AngleAxis(-90.0f, {1, 0, 0});
    // Read from right to left: the yaw comes first, while the normal is still +Y, and the tilt
    // last. Swapping them would turn the marker about another axis. Without yaw the two turns
    // about X add up: a pitch of 40 gives -90 + 40 = -50 degrees.
    pose.rotation = Engine::Rotation::AngleAxis(pitch, {1, 0, 0}) * facing *
                    Engine::Rotation::AngleAxis(yaw, {0, 1, 0});
    return pose;
}

::testing::AssertionResult PoseNear(const Engine::TrackedMarker* marker, const MarkerPose& truth) {
    // Find gives null for an id that was never added; reporting that as a failure keeps the test
    // program from crashing.
    if (marker == nullptr) {
        return ::testing::AssertionFailure() << "the marker is unknown";
    }
    const float distance = glm::length(marker->pose.position - truth.position);
    const float degrees = Engine::Rotation::Angle(marker->pose.rotation, truth.rotation);
    // Both limits must hold, since a marker can sit in the right place and still be turned the
    // wrong way.
    if (distance <= 0.01f && degrees <= 2.0f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "off by " << distance * 100 << " cm and " << degrees << " degrees";
}

struct PoseCase {
    std::string name;
    MarkerPose pose;
};

// GoogleTest finds this by its name and parameter type and shows the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const PoseCase& pose, std::ostream* out) {
    *out << pose.name;
}

class ArucoPoseTest : public ::testing::TestWithParam<PoseCase> {};

TEST_P(ArucoPoseTest, ThePoseIsWithinOneCentimetreAndTwoDegrees) {
    const CameraIntrinsics camera = CameraIntrinsics::FromFieldOfView(1280, 720);
    // No intrinsics are set, so a correct pose also shows that the tracker's default lens agrees
    // with the one used for drawing.
    ArucoMarkerTracker tracker;
    tracker.AddMarker(7, kSize);
    tracker.Track(
        Engine::RenderMarkerView(MarkerDictionary::Aruco4x4, {{7, kSize, GetParam().pose}}, camera),
        0.0);
    EXPECT_EQ(tracker.GetState(7), TrackingState::Detected);
    EXPECT_TRUE(PoseNear(tracker.Find(7), GetParam().pose));
}

// The cases range from about 370 pixels of marker width at 0.3 m to about 92 at 1.2 m, before the
// tilt shortens the other direction. The names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Poses, ArucoPoseTest,
    ::testing::Values(PoseCase{"TiltedAtArmsLength", OnTable({0, -0.05f, 0.5f}, 40, 0)},
                      PoseCase{"TurnedOffCentre", OnTable({0.12f, 0.06f, 0.6f}, 55, 30)},
                      PoseCase{"SteepAndFar", OnTable({-0.2f, -0.1f, 1.2f}, 65, -120)},
                      PoseCase{"UpsideDownClose", OnTable({0, 0, 0.3f}, 30, 180)}),
    [](const ::testing::TestParamInfo<PoseCase>& param) { return param.param.name; });

TEST(ArucoMarkerTrackerTest, UsesTheCalibrationScaledToTheFrameSize) {
    // A narrower lens than the default, calibrated at 1280 x 720, delivering 640 x 360 frames.
    CameraIntrinsics calibrated = CameraIntrinsics::FromFieldOfView(1280, 720, 45.0);
    // Moves the optical centre off the middle, from 640 to 660, so a tracker that assumed a
    // centred lens would be off sideways.
    calibrated.cx += 20;
    const MarkerPose truth = OnTable({0.05f, 0, 0.7f}, 45, 10);
    ArucoMarkerTracker tracker;
    tracker.SetIntrinsics(calibrated);
    tracker.AddMarker(3, kSize);
    // The tracker holds the 1280 x 720 calibration but gets a half-size picture and must scale by
    // itself. With the default 60 degree lens it would take the 0.7 m for about 0.5 m.
    tracker.Track(Engine::RenderMarkerView(MarkerDictionary::Aruco4x4, {{3, kSize, truth}},
                                           calibrated.ScaledTo(640, 360)),
                  0.0);
    EXPECT_TRUE(PoseNear(tracker.Find(3), truth));
}

TEST(ArucoMarkerTrackerTest, ReportsOnlyAddedMarkersEachAtItsOwnSize) {
    const CameraIntrinsics camera = CameraIntrinsics::FromFieldOfView(1280, 720);
    const MarkerPose left = OnTable({-0.15f, 0, 0.6f}, 40, 0);
    const MarkerPose right = OnTable({0.15f, 0, 0.6f}, 40, 0);
    const MarkerPose unknown = OnTable({0, 0.12f, 0.8f}, 40, 0);
    ArucoMarkerTracker tracker;
    // Sizes differ on purpose: if both were taken as 0.1 m, the left marker would seem to be at
    // 0.75 m and the right one at 0.5 m instead of 0.6 m.
    tracker.AddMarker(1, 0.08f);
    tracker.AddMarker(2, 0.12f);
    tracker.Track(Engine::RenderMarkerView(
                      MarkerDictionary::Aruco4x4,
                      {{1, 0.08f, left}, {2, 0.12f, right}, {9, kSize, unknown}}, camera),
                  0.0);
    EXPECT_TRUE(PoseNear(tracker.Find(1), left));
    EXPECT_TRUE(PoseNear(tracker.Find(2), right));
    // Marker 9 is in the picture but was not added, so it must not get an entry.
    EXPECT_EQ(tracker.Find(9), nullptr);
    EXPECT_EQ(tracker.GetMarkers().size(), 2u);
}

TEST(ArucoMarkerTrackerTest, AMarkerOfAnotherDictionaryIsNotSeen) {
    const CameraIntrinsics camera = CameraIntrinsics::FromFieldOfView(1280, 720);
    // The id and size match the drawn marker, which leaves the dictionary as the only reason for
    // not finding it.
    ArucoMarkerTracker tracker(MarkerDictionary::Aruco6x6);
    tracker.AddMarker(7, kSize);
    tracker.Track(Engine::RenderMarkerView(MarkerDictionary::Aruco4x4,
                                           {{7, kSize, OnTable({0, 0, 0.5f}, 40, 0)}}, camera),
                  0.0);
    EXPECT_EQ(tracker.GetState(7), TrackingState::None);
}

// Shows, moves, hides and shows the marker again, at 30 frames a second.
TEST(ArucoMarkerTrackerTest, StatesFollowTheMarkerInAndOutOfThePicture) {
    const CameraIntrinsics camera = CameraIntrinsics::FromFieldOfView(1280, 720);
    const auto frame = [&](const std::vector<MarkerInView>& markers) {
        return Engine::RenderMarkerView(MarkerDictionary::Aruco4x4, markers, camera);
    };
    ArucoMarkerTracker tracker;
    tracker.AddMarker(5, kSize);
    std::vector<std::tuple<int, TrackingState, TrackingState>> heard;
    tracker.AddListener([&](int id, TrackingState previous, TrackingState current) {
        heard.emplace_back(id, previous, current);
    });
    double now = 0;
    // The first picture is at time 0 and each later one a thirtieth of a second on; the hold is
    // measured against these times.
    const auto step = [&](const Image& picture) {
        tracker.Track(picture, now);
        now += 1.0 / 30.0;
    };

    const MarkerPose start = OnTable({0, -0.05f, 0.5f}, 40, 0);
    step(frame({{5, kSize, start}}));
    EXPECT_EQ(tracker.GetState(5), TrackingState::Detected);
    // Moved 8 cm and turned 25 degrees: followed, not smoothed away, within a few frames.
    const MarkerPose moved = OnTable({0.08f, -0.05f, 0.55f}, 40, 25);
    // The marker jumped more than 9 cm in space, and smoothing has four frames to bring the error
    // below PoseNear's 1 cm.
    for (int i = 0; i < 4; ++i) {
        step(frame({{5, kSize, moved}}));
    }
    EXPECT_EQ(tracker.GetState(5), TrackingState::Tracked);
    EXPECT_TRUE(PoseNear(tracker.Find(5), moved));

    // Hidden: the last pose is held for the hold, then the marker is lost.
    const Image empty = frame({});
    step(empty);
    EXPECT_EQ(tracker.GetState(5), TrackingState::ExtendedTracked);
    EXPECT_TRUE(PoseNear(tracker.Find(5), moved));
    // With the empty picture before the loop this makes 21 unseen frames, or 0.7 s since the last
    // sighting. The hold must therefore last longer than one frame and end before that.
    for (int i = 0; i < 20; ++i) {
        step(empty);
    }
    EXPECT_EQ(tracker.GetState(5), TrackingState::None);

    // Back in the picture: found anew, at its new pose straight away.
    const MarkerPose back = OnTable({-0.1f, 0, 0.8f}, 50, -40);
    step(frame({{5, kSize, back}}));
    EXPECT_EQ(tracker.GetState(5), TrackingState::Detected);
    // The marker is now some 31 cm from where it was lost, so blending in the old pose would miss
    // the limit.
    EXPECT_TRUE(PoseNear(tracker.Find(5), back));

    // 27 pictures give only these five calls: listeners hear changes, not every frame, and each
    // entry's previous state is the current state of the one before.
    const std::vector<std::tuple<int, TrackingState, TrackingState>> expected = {
        {5, TrackingState::None, TrackingState::Detected},
        {5, TrackingState::Detected, TrackingState::Tracked},
        {5, TrackingState::Tracked, TrackingState::ExtendedTracked},
        {5, TrackingState::ExtendedTracked, TrackingState::None},
        {5, TrackingState::None, TrackingState::Detected}};
    EXPECT_EQ(heard, expected);
}

TEST(ArucoMarkerTrackerTest, AStillMarkerInANoisyPictureDoesNotJitter) {
    const CameraIntrinsics camera = CameraIntrinsics::FromFieldOfView(640, 360);
    const MarkerPose truth = OnTable({0.02f, -0.04f, 0.5f}, 50, 15);
    const Image clean =
        Engine::RenderMarkerView(MarkerDictionary::Aruco4x4, {{4, kSize, truth}}, camera);
    ArucoMarkerTracker tracker;
    tracker.AddMarker(4, kSize);
    std::mt19937 random(11);
    std::normal_distribution<float> noise(0.0f, 12.0f);
    std::vector<MarkerPose> reported;
    for (int i = 0; i < 30; ++i) {
        // Starting from the clean picture each time keeps the noise from adding up over the
        // frames.
        Image noisy = clean;
        for (std::uint8_t& value : noisy.Pixels()) {
            // The sum can leave the range of a byte, for example 250 + 12 = 262, and converting
            // such a float is undefined; the clamp makes it 255.
            value = static_cast<std::uint8_t>(std::clamp(value + noise(random), 0.0f, 255.0f));
        }
        tracker.Track(noisy, i / 30.0);
        // Stops the test at once, as the next line reads a pose that only counts in a state that
        // has one.
        ASSERT_EQ(Engine::HasPose(tracker.GetState(4)), true) << "frame " << i;
        reported.push_back(tracker.Find(4)->pose);
    }
    // After settling, frame to frame the pose moves by less than a millimetre and a tenth of a
    // degree.
    for (std::size_t i = 10; i < reported.size(); ++i) {
        EXPECT_LT(glm::length(reported[i].position - reported[i - 1].position), 0.001f) << i;
        EXPECT_LT(Engine::Rotation::Angle(reported[i].rotation, reported[i - 1].rotation), 0.1f)
            << i;
    }
    // A pose could be steady and still wrong, so the final one is also checked against the truth.
    EXPECT_TRUE(PoseNear(tracker.Find(4), truth));
}

TEST(ArucoMarkerTrackerTest, AnEmptyFrameCountsAsUnseen) {
    ArucoMarkerTracker tracker;
    tracker.AddMarker(1, kSize);
    tracker.Track(Engine::RenderMarkerView(MarkerDictionary::Aruco4x4,
                                           {{1, kSize, OnTable({0, 0, 0.5f}, 40, 0)}},
                                           CameraIntrinsics::FromFieldOfView(640, 360)),
                  0.0);
    // A picture without pixels must neither fail nor drop the marker: 0.1 s is within the hold, so
    // it goes straight from Detected to ExtendedTracked.
    tracker.Track(Image(), 0.1);
    EXPECT_EQ(tracker.GetState(1), TrackingState::ExtendedTracked);
}

}  // namespace
