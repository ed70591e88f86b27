#pragma once
// Registration of the physics component and asset types by name, for authored data.

namespace Engine {

void RegisterPhysicsTypes();

}  // namespace Engine
