/*
 * Enters the snap components in the engine's shared type registry, with one Register call per
 * class. A further snap component needs both its header above and a line in the function.
 */
#include "core/CoreTypes.h"
#include "core/DraggableSnap.h"
#include "core/SnapActivated.h"
#include "core/SnapActivatedOffset.h"
#include "core/SnapPoint.h"
#include "core/SnapPointPlacer.h"
#include "core/SnapPointProxy.h"
#include "platform/reflect/TypeRegistry.h"

namespace StandardConfigurator {

void RegisterSnapTypes() {
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<SnapPoint>();
    registry.Register<SnapPointProxy>();
    registry.Register<DraggableSnap>();
    registry.Register<StandardConfigurator::SnapActivated>();
    registry.Register<StandardConfigurator::SnapActivatedOffset>();
    registry.Register<StandardConfigurator::SnapPointPlacer>();
}

}  // namespace StandardConfigurator
