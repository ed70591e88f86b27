/*
 * Enters the surface type asset and the components that work with surfaces in the engine's shared
 * type registry, with one Register call for each class in the function.
 */
#include "core/CoreTypes.h"
#include "core/DraggableSurfaceObject.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "core/SurfaceType.h"
#include "core/TableSurfaceStretcher.h"
#include "platform/reflect/TypeRegistry.h"

namespace StandardConfigurator {

void RegisterSurfaceTypes() {
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<SurfaceType>();
    registry.Register<Surface>();
    registry.Register<SurfaceCollider>();
    registry.Register<DraggableSurfaceObject>();
    registry.Register<TableSurfaceStretcher>();
}

}  // namespace StandardConfigurator
