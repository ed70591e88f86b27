/*
 * Runs the platform's type registration first, then that of the product, surface and snap groups.
 */
#include "core/CoreTypes.h"

#include "platform/PlatformTypes.h"
#include "platform/reflect/TypeRegistry.h"

namespace StandardConfigurator {

void RegisterCoreTypes() {
    Engine::RegisterPlatformTypes();
    RegisterProductTypes();
    RegisterSurfaceTypes();
    RegisterSnapTypes();
}

}  // namespace StandardConfigurator
