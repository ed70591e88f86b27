/*
 * Turns the sightings of a frame into state changes of the known markers. Update first walks every
 * entry, moving its state, pose and last-seen time and collecting the changes, and only then calls
 * the listeners, so one that looks up another marker finds it already updated. Entries and
 * listeners sit in ordered maps, which fixes the order of the calls.
 */
#include "platform/ar/MarkerTrackingStates.h"

#include <tuple>

namespace Engine {

void MarkerTrackingStates::AddMarker(int id, float size) {
    // Creates the entry on first use; a known id keeps its state, pose and smoother.
    Entry& entry = entries[id];
    entry.marker.id = id;
    entry.marker.size = size;
}

const TrackedMarker* MarkerTrackingStates::Find(int id) const {
    const auto found = entries.find(id);
    return found == entries.end() ? nullptr : &found->second.marker;
}

std::vector<TrackedMarker> MarkerTrackingStates::GetMarkers() const {
    std::vector<TrackedMarker> markers;
    markers.reserve(entries.size());
    for (const auto& [id, entry] : entries) {
        markers.push_back(entry.marker);
    }
    return markers;
}

void MarkerTrackingStates::Update(const std::vector<MarkerSighting>& sightings, double seconds) {
    std::vector<std::tuple<int, TrackingState, TrackingState>> changes;
    for (auto& [id, entry] : entries) {
        const MarkerSighting* sighting = nullptr;
        for (const MarkerSighting& candidate : sightings) {
            if (candidate.id == id) {
                sighting = &candidate;
                // When an id is sighted twice in a frame, the first one counts.
                break;
            }
        }
        const TrackingState previous = entry.marker.state;
        TrackingState next = previous;
        if (sighting != nullptr) {
            // A marker back within its hold continues its track; one lost is found anew.
            if (!HasPose(previous)) {
                // Without this the new pose would be blended with the one from before the marker
                // was lost.
                entry.smoother.Reset();
                next = TrackingState::Detected;
            } else {
                next = TrackingState::Tracked;
            }
            entry.marker.pose = entry.smoother.Add(sighting->pose);
            entry.lastSeen = seconds;
        } else if (previous == TrackingState::Detected || previous == TrackingState::Tracked) {
            // lastSeen stays at the last sighting, so the hold counts from there: last seen at 2.0
            // with a hold of 0.5, the marker is kept at 2.5 and dropped in the first frame after
            // it.
            next = TrackingState::ExtendedTracked;
        } else if (previous == TrackingState::ExtendedTracked &&
                   seconds - entry.lastSeen > holdSeconds) {
            next = TrackingState::None;
        }
        entry.marker.state = next;
        if (next != previous) {
            changes.emplace_back(id, previous, next);
        }
    }
    // A listener may add or remove listeners; it sees the list as it was.
    const std::map<int, TrackingStateListener> notified = listeners;
    for (const auto& [id, previous, current] : changes) {
        for (const auto& [listenerId, listener] : notified) {
            listener(id, previous, current);
        }
    }
}

int MarkerTrackingStates::AddListener(TrackingStateListener listener) {
    // Ids only count up, so a removed listener's id is not handed out again.
    const int id = nextListenerId++;
    listeners.emplace(id, std::move(listener));
    return id;
}

void MarkerTrackingStates::RemoveListener(int listenerId) {
    listeners.erase(listenerId);
}

}  // namespace Engine
