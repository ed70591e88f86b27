#pragma once
// Finds the known markers in camera frames and reports, per marker, a tracking state and a pose
// relative to the camera, with notifications when a state changes. Backends: OpenCV's ArUco
// (ArucoMarkerTracker) and a scripted one for tests of the AR mode.

#include <string_view>
#include <vector>

#include "platform/ar/MarkerTrackingStates.h"

namespace Engine {

class Image;

class MarkerTracker {
public:
    virtual ~MarkerTracker() = default;

    // Only added markers are reported; `size` is the printed side in metres.
    void AddMarker(int id, float size) { states.AddMarker(id, size); }
    // How long a marker that left the picture stays extended-tracked (0.5 s unless set).
    void SetHoldSeconds(double seconds) { states.holdSeconds = seconds; }

    // One camera frame (RGB or RGBA, top row first) taken at `seconds` on a steady clock.
    virtual void Track(const Image& frame, double seconds) = 0;
    [[nodiscard]] virtual std::string_view GetName() const = 0;

    // None for an id never added.
    [[nodiscard]] const TrackedMarker* Find(int id) const { return states.Find(id); }
    [[nodiscard]] TrackingState GetState(int id) const {
        const TrackedMarker* marker = Find(id);
        return marker ? marker->state : TrackingState::None;
    }
    [[nodiscard]] std::vector<TrackedMarker> GetMarkers() const { return states.GetMarkers(); }

    // Called during Track() for every change, with the previous and the new state.
    int AddListener(TrackingStateListener listener) {
        return states.AddListener(std::move(listener));
    }
    void RemoveListener(int listenerId) { states.RemoveListener(listenerId); }

protected:
    MarkerTrackingStates states;
};

}  // namespace Engine
