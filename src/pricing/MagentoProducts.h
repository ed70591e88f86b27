#pragma once
// The order as the web shop and the retailer's basket check take it: (item number, count) per
// order line, written as one text of separated pairs.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Pricing {

class KorvanProductOverview;

// One order line for the shop. The driver and fader lines count what the user chose at the time
// of asking, so a change made after the list was built still reaches the shop.
class MagentoProduct {
public:
    MagentoProduct(std::string varenr, int count);

    std::string varenr;

    // The user's fader count for the fader line's item number, the driver count for the driver
    // line's, the line's own count otherwise.
    [[nodiscard]] int count() const;

private:
    int storedCount = 0;
};

class MagentoProducts {
public:
    MagentoProducts() = default;
    // One product per order line, in line order.
    explicit MagentoProducts(const KorvanProductOverview& overview);

    std::vector<MagentoProduct> products;

    // For each product whose count is not 0: `big` before all but the first, then the item
    // number, the dealer's item-number suffix, `small` and the count.
    [[nodiscard]] std::string SerializeToCSV(std::string_view small, std::string_view big) const;
    // Turns an item number with its suffix into what its destination takes (a link's query).
    using Encode = std::function<std::string(std::string_view)>;
    // As above with the suffix given; `encode`, when set, is applied to each item number with its
    // suffix, never to the separators.
    [[nodiscard]] std::string SerializeToCSV(std::string_view small, std::string_view big,
                                             std::string_view productIdPrefix,
                                             const Encode& encode = {}) const;
    // The shown dealer's item-number suffix; empty without a dealer record.
    [[nodiscard]] static std::string DealerPrefix();
};

}  // namespace Pricing
