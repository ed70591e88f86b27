#pragma once
// A printed marker as the AR runtime knows it, on the marker's scene object: which marker of the
// tracker's dictionary it is and its printed size. Once the runtime is initialised it reports the
// marker's tracking state here. The object's scale says how many world metres one metre of the
// printed marker stands for, so a room's furniture shows as a model on a table.

#include <vector>

#include "platform/ar/MarkerTrackingStates.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace Engine {

class TrackedImage : public Component {
    KORVAN_OBJECT(TrackedImage, Component)
public:
    // The id in the tracker's dictionary.
    int markerId = 0;
    // The black square's side in metres, as printed.
    float size = 0.12f;

    // enabled, markerId, size.
    void VisitFields(FieldVisitor& visitor) override;

    // Every live tracked image, in creation order.
    [[nodiscard]] static const std::vector<TrackedImage*>& GetAll();

    [[nodiscard]] TrackingState GetState() const { return state; }
    // Relative to the camera; meaningful while HasPose(GetState()).
    [[nodiscard]] const MarkerPose& GetPose() const { return pose; }

    // Handlers get the previous and the new state, on the main thread, during the frame.
    Event<TrackingState, TrackingState> onStateChanged;

    // The runtime's report.
    void SetTracking(TrackingState newState, const MarkerPose& newPose);

    void OnCreate() override;
    void OnDestroy() override;

private:
    TrackingState state = TrackingState::None;
    MarkerPose pose;
};

}  // namespace Engine
