#include "pricing/PricelistTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "pricing/Pricelist.h"

void RegisterPricelistTypes() {
    Engine::TypeRegistry::Instance().Register<Pricelist>();
}
