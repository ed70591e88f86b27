#pragma once
// A printed marker as the configurator counts it: which series (or none: a generic marker) and
// which dealer it belongs to, and what it shows while it is recognised. It listens to the AR
// runtime's tracked image on the same object.

#include <string>
#include <vector>

#include "platform/ar/TrackedImage.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Ar {

class KorvanMarker : public Engine::Component {
    KORVAN_OBJECT(KorvanMarker, Engine::Component)
public:
    // Every marker, in creation order.
    static std::vector<KorvanMarker*> all;
    // The markers recognised now.
    static std::vector<KorvanMarker*> currentTracked;
    [[nodiscard]] static bool IsTrackingAnything() { return !currentTracked.empty(); }

    // When set, the marker counts only for the dealer whose e-mail identity equals it.
    std::string dealer;
    // The series ids the marker belongs to; empty: a generic marker.
    std::vector<int> seriesID;
    // Shown while the marker is recognised (a fixed sample arrangement).
    std::vector<Engine::Ref<Engine::SceneObject>> enableTargets;
    // Whether the marker counts in the current mode; changed only by SetActiveMarkers.
    bool active = false;

    // enabled, dealer, seriesID, enableTargets.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // -1 (the series menu's AR entry): the generic markers and those listing -1 count; any other
    // id: exactly the markers listing it. The AR camera follows only markers that count.
    static void SetActiveMarkers(int seriesId);

    // No dealer set, or the current dealer's e-mail identity is this marker's.
    [[nodiscard]] bool IsForCurrentDealer() const;

    // The runtime's report of a new tracking state.
    void OnTrackingStateChanged(Engine::TrackingState previous, Engine::TrackingState current);

    [[nodiscard]] Engine::TrackedImage* GetTrackedImage() const { return trackedImage.Get(); }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::TrackedImage> trackedImage;
    int listener = 0;
};

}  // namespace Ar
