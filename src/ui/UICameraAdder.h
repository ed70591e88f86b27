#pragma once
// Placed on the user-interface camera: on its first frame it makes sure pointer input becomes
// user-interface events, then removes itself.
//
// The engine turns pointer input into events for every UI root through the world's one event
// system, which hit-tests all widgets: it has no per-camera component and no layer filter, so
// eventReceiverMask is kept for the layouts but not yet applied.

#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"

namespace Ui {

class UICameraAdder : public Engine::Component {
    KORVAN_OBJECT(UICameraAdder, Engine::Component)
public:
    // The layers the camera's events go to.
    Engine::LayerMask eventReceiverMask = Engine::kAllLayers;

    // enabled, eventReceiverMask.
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnFirstFrame() override;
};

}  // namespace Ui
