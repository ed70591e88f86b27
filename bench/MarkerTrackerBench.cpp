// Tracking one 1280 x 720 camera frame (goal: 8 ms, half a 60 Hz frame): a tilted marker at arm's
// length, a frame with none, and the upload of a frame into the video background's texture.

#include <benchmark/benchmark.h>

#include "platform/ar/ArucoMarkerTracker.h"
#include "platform/ar/MarkerView.h"
#include "platform/math/Rotation.h"
#include "platform/render/Texture.h"

namespace {

// The first two turns share the X axis and add up to 45 - 90 = -45 degrees, applied after the 20
// degree turn about Y. The marker sits slightly off the view axis, about 0.604 from the camera.
Engine::MarkerPose Tilted() {
    Engine::MarkerPose pose;
    pose.position = {0.05f, -0.05f, 0.6f};
    pose.rotation = Engine::Rotation::AngleAxis(45, {1, 0, 0}) *
                    Engine::Rotation::AngleAxis(-90, {1, 0, 0}) *
                    Engine::Rotation::AngleAxis(20, {0, 1, 0});
    return pose;
}

// Without a marker the list stays empty and the same camera renders a bare view. Id 7 and size
// 0.12 must match what TrackFrame registers with the tracker.
Engine::Image Frame(bool withMarker) {
    std::vector<Engine::MarkerInView> markers;
    if (withMarker) {
        markers.push_back({7, 0.12f, Tilted()});
    }
    return Engine::RenderMarkerView(Engine::MarkerDictionary::Aruco4x4, markers,
                                    Engine::CameraIntrinsics::FromFieldOfView(1280, 720));
}

void TrackFrame(benchmark::State& state, bool withMarker) {
    const Engine::Image frame = Frame(withMarker);
    Engine::ArucoMarkerTracker tracker;
    tracker.AddMarker(7, 0.12f);
    double seconds = 0;
    // The same image is tracked each time, but the clock advances by a sixtieth of a second as it
    // would with a live camera.
    for (auto _ : state) {
        tracker.Track(frame, seconds);
        seconds += 1.0 / 60.0;
    }
    // Checked once after the loop, so a run that lost the marker reports an error instead of a
    // misleading time.
    if (withMarker && !Engine::HasPose(tracker.GetState(7))) {
        state.SkipWithError("the marker was not tracked");
    }
}

void BM_TrackMarker1280x720(benchmark::State& state) {
    TrackFrame(state, true);
}
BENCHMARK(BM_TrackMarker1280x720)->Unit(benchmark::kMillisecond);

void BM_TrackEmpty1280x720(benchmark::State& state) {
    TrackFrame(state, false);
}
BENCHMARK(BM_TrackEmpty1280x720)->Unit(benchmark::kMillisecond);

void BM_VideoFrameToTexture1280x720(benchmark::State& state) {
    const Engine::Image frame = Frame(true);
    // One texture takes every upload, so its construction isn't timed.
    Engine::Texture texture;
    for (auto _ : state) {
        benchmark::DoNotOptimize(texture.SetPixels(frame));
    }
}
BENCHMARK(BM_VideoFrameToTexture1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
