/*
 * Ties polling to the world's input phase; the destructor must remove the system because its
 * callback captures `this`.
 */
#include "platform/input/Input.h"

namespace Engine {

Input::Input(World& world) : owner(world) {
    systemId = world.AddSystem(SystemPhase::Input, [this](World& w) { Poll(w); });
}

Input::~Input() {
    owner.RemoveSystem(systemId);
}

void Input::Poll(World& world) {
    if (current) {
        current->Poll(state, world.GetDeltaTime());
    } else {
        state.BeginFrame(world.GetDeltaTime());
    }
}

}  // namespace Engine
