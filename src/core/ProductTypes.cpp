// The product group's reflected types, registered by name for authored data.

#include "core/ClickManager.h"
#include "core/CopyScale.h"
#include "core/CoreTypes.h"
#include "core/Draggable.h"
#include "core/Measurer.h"
#include "core/Product.h"
#include "core/ProductSpawner.h"
#include "core/TypedVariable.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/DragScrollView.h"

namespace StandardConfigurator {

void RegisterProductTypes() {
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<Product>();
    registry.Register<ClickManager>();
    registry.Register<Measurer>();
    registry.Register<CopyScale>();
    // Abstract, but named so that authored references can ask for "#Draggable".
    registry.Register<Draggable>();
    registry.Register<ProductSpawner>();
    registry.Register<ProductArrayVariable>();
    registry.Register<Engine::DragScrollView>();

    // The dimension lines' button.
    Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    methods.Register<Measurer>("Toggle", &Measurer::Toggle);
    methods.Register<Measurer>("Show", &Measurer::Show);
    methods.Register<Measurer>("Hide", &Measurer::Hide);
}

}  // namespace StandardConfigurator
