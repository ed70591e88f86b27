#pragma once
// Logs when its scene object is switched on or off, to trace which layout shows what.

#include "platform/scene/Component.h"

namespace Shell {

class ActiveStateDebugger : public Engine::Component {
    KORVAN_OBJECT(ActiveStateDebugger, Engine::Component)
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Shell
