/*
 * Logs the scene object's name with ENABLED or DISABLED from the component's enable and disable
 * hooks.
 */
#include "shell/ActiveStateDebugger.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace Shell {

void ActiveStateDebugger::OnEnable() {
    Engine::Log::Message(GetObject().name + " ENABLED", this);
}

void ActiveStateDebugger::OnDisable() {
    Engine::Log::Message(GetObject().name + " DISABLED", this);
}

}  // namespace Shell
