/*
 * Keeps the one event in a function-local static, built on first use.
 */
#include "platform/scene/SceneLoaded.h"

namespace Engine {

Event<World&>& SceneLoaded() {
    static Event<World&> event;
    return event;
}

}  // namespace Engine
