#pragma once
// Keeps the AR runtime off the main camera: placed in the scene, it removes the runtime's
// attachment to the main camera when created and then goes, so the main camera stays the orbit
// camera and AR uses a camera of its own.

#include "platform/scene/Component.h"

namespace Ar {

class ArAutoAttachBlocker : public Engine::Component {
    KORVAN_OBJECT(ArAutoAttachBlocker, Engine::Component)
protected:
    void OnCreate() override;
};

}  // namespace Ar
