#pragma once
// Registers the price list, the item-number rules and the package rules by name for authored
// data.

namespace Pricing {

void RegisterPricelistTypes();

}  // namespace Pricing
