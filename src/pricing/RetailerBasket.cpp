/*
 * Reduces the retailer's decimal amounts to whole prices and looks up its products by item number.
 */
#include "pricing/RetailerBasket.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Pricing {

int RetailerBasket::Amount::Whole() const {
    const double truncated = std::trunc(value);
    // Checked after truncation, so 2147483647.5 still fits as 2147483647. The cast below is
    // undefined for values outside int, hence the test before it.
    if (!std::isfinite(truncated) || truncated > std::numeric_limits<int>::max() ||
        truncated < std::numeric_limits<int>::min()) {
        return 0;
    }
    return static_cast<int>(truncated);
}

const RetailerBasket::Product* RetailerBasket::Find(const std::string& number) const {
    const auto found =
        std::find_if(products.begin(), products.end(),
                     [&number](const Product& product) { return product.id == number; });
    return found != products.end() ? &*found : nullptr;
}

}  // namespace Pricing
