#pragma once
// One undo step for a product together with everything resting on it: the product's command
// first, then one per supported product, as they appear or disappear together.

#include <memory>

#include "core/Product.h"
#include "undo/MultiCommand.h"

namespace Furniture {

template <class ProductCommand>
[[nodiscard]] std::shared_ptr<StandardConfigurator::MultiCommand> ProductSetCommand(
    StandardConfigurator::Product& product) {
    auto step = std::make_shared<StandardConfigurator::MultiCommand>();
    step->Add(std::make_shared<ProductCommand>(product));
    for (StandardConfigurator::Product* supported : product.GetSupportedProducts(true))
        step->Add(std::make_shared<ProductCommand>(*supported));
    return step;
}

}  // namespace Furniture
