/*
 * Enters the price list, Kolli and the Varenr rule types into the one shared type registry, with a
 * separate call for each type.
 */
#include "pricing/PricelistTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "pricing/Kolli.h"
#include "pricing/Pricelist.h"
#include "pricing/VarenrBundleFixed.h"
#include "pricing/VarenrBundleFixedAlt.h"
#include "pricing/VarenrBundleStandard.h"
#include "pricing/VarenrFixed.h"
#include "pricing/VarenrFixedAltFlippable.h"
#include "pricing/VarenrIgnore.h"
#include "pricing/VarenrReliant.h"
#include "pricing/VarenrStandard.h"

namespace Pricing {

void RegisterPricelistTypes() {
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    // Each call covers just the type it names, so a new rule class needs its own line here.
    // Varenr, VarenrFixedAlt and VarenrBundle have no include of their own above; their
    // declarations arrive through the other headers.
    registry.Register<Pricelist>();
    registry.Register<Kolli>();
    registry.Register<Varenr>();
    registry.Register<VarenrStandard>();
    registry.Register<VarenrFixed>();
    registry.Register<VarenrFixedAlt>();
    registry.Register<VarenrFixedAltFlippable>();
    registry.Register<VarenrIgnore>();
    registry.Register<VarenrReliant>();
    registry.Register<VarenrBundle>();
    registry.Register<VarenrBundleStandard>();
    registry.Register<VarenrBundleFixed>();
    registry.Register<VarenrBundleFixedAlt>();
}

}  // namespace Pricing
