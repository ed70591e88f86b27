/*
 * Keeps a list of the live components, which OnCreate joins and OnDestroy leaves, and forwards
 * reported states to handlers.
 */
#include "platform/ar/TrackedImage.h"

#include <algorithm>

#include "platform/reflect/FieldVisitor.h"

namespace Engine {
namespace {

std::vector<TrackedImage*>& Registry() {
    // Built on first use, so it exists whenever a component registers.
    static std::vector<TrackedImage*> all;
    return all;
}

}  // namespace

void TrackedImage::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("markerId", markerId);
    visitor("size", size);
}

const std::vector<TrackedImage*>& TrackedImage::GetAll() {
    return Registry();
}

void TrackedImage::SetTracking(TrackingState newState, const MarkerPose& newPose) {
    // Stored before the early return, since the pose moves while the state stays the same.
    pose = newPose;
    if (newState == state) {
        return;
    }
    const TrackingState previous = state;
    // Set before the event, so handlers calling GetState read the new state.
    state = newState;
    onStateChanged.Invoke(previous, newState);
}

void TrackedImage::OnCreate() {
    Registry().push_back(this);
}

void TrackedImage::OnDestroy() {
    std::vector<TrackedImage*>& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

}  // namespace Engine
