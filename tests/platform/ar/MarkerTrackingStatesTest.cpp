/*
 * Pins the rules for how a marker's state changes over time and how its pose is smoothed.
 * Sightings are made by hand and the time is passed to each update, so the results depend on
 * neither images nor a clock. Markers must be added before sightings of them count, and listeners
 * hear state changes during the update.
 */
#include "platform/ar/MarkerTrackingStates.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "platform/ar/PoseSmoother.h"
#include "platform/math/Rotation.h"

namespace {

using Engine::MarkerPose;
using Engine::MarkerSighting;
using Engine::MarkerTrackingStates;
using Engine::TrackingState;

MarkerPose At(float x) {
    MarkerPose pose;
    pose.position = {x, 0, 0.5f};
    return pose;
}

TEST(MarkerTrackingStatesTest, AMarkerBackWithinTheHoldContinuesItsTrack) {
    MarkerTrackingStates states;
    states.holdSeconds = 0.5;
    states.AddMarker(1, 0.1f);
    int changes = 0;
    // Counts changes of state, not updates: the second update without the marker at 0.5 adds
    // nothing.
    states.AddListener([&](int, TrackingState, TrackingState) { ++changes; });
    states.Update({{1, At(0)}}, 0.0);
    states.Update({}, 0.1);
    // Last seen at 0.0: still held at exactly the hold's end.
    states.Update({}, 0.5);
    EXPECT_EQ(states.Find(1)->state, TrackingState::ExtendedTracked);
    // This is 0.55 s after the last sighting, but no update has dropped the track yet, so it
    // continues as Tracked rather than starting again as Detected.
    states.Update({{1, At(0)}}, 0.55);
    EXPECT_EQ(states.Find(1)->state, TrackingState::Tracked);
    EXPECT_EQ(changes, 3);  // detected, extended, tracked
    states.Update({}, 0.6);
    // Last seen at 0.55, so 0.51 s have passed and the 0.5 s hold is over.
    states.Update({}, 1.06);
    EXPECT_EQ(states.Find(1)->state, TrackingState::None);
}

TEST(MarkerTrackingStatesTest, ARemovedListenerHearsNothingAndOthersStillDo) {
    MarkerTrackingStates states;
    states.AddMarker(1, 0.1f);
    std::vector<int> first;
    std::vector<int> second;
    const int id = states.AddListener(
        [&](int marker, TrackingState, TrackingState) { first.push_back(marker); });
    states.AddListener([&](int marker, TrackingState, TrackingState) { second.push_back(marker); });
    states.RemoveListener(id);
    // Marker 8 was not added: its sighting creates no entry and reaches no listener.
    states.Update({{1, At(0)}, {8, At(1)}}, 0.0);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int>{1});
    EXPECT_EQ(states.Find(8), nullptr);
}

TEST(MarkerTrackingStatesTest, AMarkerFoundAnewStartsAtItsNewPoseUnsmoothed) {
    MarkerTrackingStates states;
    states.holdSeconds = 0.2;
    states.AddMarker(1, 0.1f);
    states.Update({{1, At(0)}}, 0.0);
    states.Update({}, 0.1);
    // 0.5 s since the last sighting exceeds the 0.2 s hold, which ends the track. Without this
    // update the next sighting would continue it.
    states.Update({}, 0.5);
    states.Update({{1, At(0.3f)}}, 0.6);
    EXPECT_EQ(states.Find(1)->state, TrackingState::Detected);
    EXPECT_FLOAT_EQ(states.Find(1)->pose.position.x, 0.3f);
}

TEST(PoseSmootherTest, DampsSmallNoiseAndFollowsLargeMovesAtOnce) {
    Engine::PoseSmoother smoother;
    (void)smoother.Add(At(0));
    // Half-millimetre noise either way: the output stays within a fifth of it.
    for (int i = 0; i < 20; ++i) {
        // The input swings by 1 mm from one pose to the next; the limit of 0.0002 is a fifth of
        // that swing.
        const MarkerPose out = smoother.Add(At(i % 2 ? 0.0005f : -0.0005f));
        EXPECT_LT(std::abs(out.position.x), 0.0002f) << i;
    }
    // A 5 cm step is taken whole; so is a 20 degree turn.
    EXPECT_NEAR(smoother.Add(At(0.05f)).position.x, 0.05f, 1e-4f);
    // Keeps the position just added, so that the turn alone decides the result.
    MarkerPose turned = At(0.05f);
    turned.rotation = Engine::Rotation::AngleAxis(20, {0, 1, 0});
    EXPECT_LT(Engine::Rotation::Angle(smoother.Add(turned).rotation, turned.rotation), 0.01f);
}

}  // namespace
