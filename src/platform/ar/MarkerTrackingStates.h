#pragma once
// The per-marker bookkeeping every tracker backend shares: from what a frame showed, each known
// marker's state (detected when it appears, tracked while it stays, extended-tracked for a short
// hold after it leaves the picture, then none), its smoothed pose, and the change notifications.

#include <functional>
#include <map>
#include <vector>

#include "platform/ar/MarkerPose.h"
#include "platform/ar/PoseSmoother.h"
#include "platform/ar/TrackingState.h"

namespace Engine {

// One known marker as the tracker reports it.
struct TrackedMarker {
    int id = 0;
    // The printed side length in metres.
    float size = 0.1f;
    TrackingState state = TrackingState::None;
    // Meaningful while HasPose(state); held during the extended hold.
    MarkerPose pose;
};

// What a frame showed of one marker: its pose before smoothing.
struct MarkerSighting {
    int id = 0;
    MarkerPose pose;
};

using TrackingStateListener =
    std::function<void(int markerId, TrackingState previous, TrackingState current)>;

class MarkerTrackingStates {
public:
    // How long a marker that left the picture keeps its pose as extended-tracked.
    double holdSeconds = 0.5;

    // Adding a known id again changes its size only.
    void AddMarker(int id, float size);
    [[nodiscard]] const TrackedMarker* Find(int id) const;
    [[nodiscard]] std::vector<TrackedMarker> GetMarkers() const;

    // One frame at `seconds` (a clock that does not run backwards). Sightings of unknown ids are
    // ignored. Listeners hear every change, in marker id order, after all states are updated.
    void Update(const std::vector<MarkerSighting>& sightings, double seconds);

    // Returns the id RemoveListener takes.
    int AddListener(TrackingStateListener listener);
    void RemoveListener(int listenerId);

private:
    struct Entry {
        TrackedMarker marker;
        PoseSmoother smoother;
        double lastSeen = 0;
    };

    std::map<int, Entry> entries;
    std::map<int, TrackingStateListener> listeners;
    int nextListenerId = 1;
};

}  // namespace Engine
