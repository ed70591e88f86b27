/*
 * Tests points for an occupier and keeps one listener per point, with its id, so that Clear can
 * remove them.
 */
#include "core/SnapOccupancyWatch.h"

#include "core/SnapPoint.h"

namespace StandardConfigurator {

bool SnapOccupancyWatch::AnyOccupied(const Points& points) {
    for (const Engine::Ref<SnapPoint>& point : points) {
        if (point && point->occupied()) {
            return true;
        }
    }
    return false;
}

void SnapOccupancyWatch::Watch(const Points& points, const Engine::Ref<Engine::Object>& owner,
                               std::function<void()> changed) {
    // Adds to the existing subscriptions: watching the same points twice without Clear runs
    // `changed` twice per assignment.
    for (const Engine::Ref<SnapPoint>& point : points) {
        if (point) {
            const int id = point->onOccupierChanged.AddListener([owner, changed] {
                if (owner) {
                    changed();
                }
            });
            subscriptions.emplace_back(point, id);
        }
    }
}

void SnapOccupancyWatch::Clear() {
    for (const auto& [point, id] : subscriptions) {
        // A point may be destroyed before the watch is cleared.
        if (point) {
            point->onOccupierChanged.RemoveListener(id);
        }
    }
    subscriptions.clear();
}

}  // namespace StandardConfigurator
