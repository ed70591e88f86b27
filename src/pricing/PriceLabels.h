#pragma once
// The price texts of the price list's rows and total: the configuration's own prices, or the
// retailer's with the price before a discount struck through ([s]...[/s]).

#include <string>
#include <string_view>

#include "pricing/RetailerBasket.h"

namespace Pricing {

class PriceLabels {
public:
    // What a row shows for an item the retailer did not price.
    static constexpr std::string_view notAvailable = "Ikke tilgængelig";

    // One unit: its price; more: "count x unit = line".
    [[nodiscard]] static std::string Line(int count, int singlePrice, std::string_view valuta);
    // The retailer's unit and line prices of `entry`; a discount shows the price before it
    // struck through ahead of the price.
    [[nodiscard]] static std::string RetailerLine(int count, const RetailerBasket::Product& entry,
                                                  std::string_view valuta);
    // `totalText` and the retailer's total, with the total before a discount struck through.
    [[nodiscard]] static std::string RetailerTotal(std::string_view totalText,
                                                   const RetailerBasket::Summarys& summary,
                                                   std::string_view valuta);
};

}  // namespace Pricing
