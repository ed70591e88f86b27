// The product group's reflected types, registered by name for authored data.

#include "core/ClickManager.h"
#include "core/CoreTypes.h"
#include "core/Draggable.h"
#include "core/Product.h"
#include "core/ProductSpawner.h"
#include "core/TypedVariable.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/DragScrollView.h"

namespace StandardConfigurator {

void RegisterProductTypes() {
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<Product>();
    registry.Register<ClickManager>();
    // Abstract, but named so that authored references can ask for "#Draggable".
    registry.Register<Draggable>();
    registry.Register<ProductSpawner>();
    registry.Register<ProductArrayVariable>();
    registry.Register<Engine::DragScrollView>();
}

}  // namespace StandardConfigurator
