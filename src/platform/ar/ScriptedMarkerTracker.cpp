/*
 * Feeds the shown poses to the shared state update as sightings, so a hidden marker goes through
 * the usual hold.
 */
#include "platform/ar/ScriptedMarkerTracker.h"

namespace Engine {

void ScriptedMarkerTracker::Track(const Image& frame, double seconds) {
    (void)frame;
    std::vector<MarkerSighting> sightings;
    for (const auto& [id, pose] : shown) {
        sightings.push_back({id, pose});
    }
    states.Update(sightings, seconds);
}

}  // namespace Engine
