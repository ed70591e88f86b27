#pragma once
// Raised once the application has built its scene from the authored data, before the first
// frame: runtimes that set themselves up around the loaded scene listen to it.

#include "platform/scene/Event.h"

namespace Engine {

class World;

[[nodiscard]] Event<World&>& SceneLoaded();

}  // namespace Engine
