/*
 * Builds the price texts from amounts that PriceFormat writes in the given currency format. The
 * configuration's own prices are multiplied out here, while the retailer's line prices and totals
 * are taken as sent. A discount value above 0 is what selects the struck-through form.
 */
#include "pricing/PriceLabels.h"

#include "pricing/PriceFormat.h"

namespace Pricing {

namespace {

std::string Struck(const RetailerBasket::Amount& before, const RetailerBasket::Amount& now,
                   std::string_view valuta) {
    return "[s]" + PriceFormat::FormatPrice(before.Whole(), valuta) + "[/s] " +
           PriceFormat::FormatPrice(now.Whole(), valuta);
}

}  // namespace

// The line price is computed here, so Line(3, 250, "# kr") gives "3 x 250 kr = 750 kr".
std::string PriceLabels::Line(int count, int singlePrice, std::string_view valuta) {
    const std::string total = PriceFormat::FormatPrice(count * singlePrice, valuta);
    if (count > 1) {
        return std::to_string(count) + " x " + PriceFormat::FormatPrice(singlePrice, valuta) +
               " = " + total;
    }
    return total;
}

std::string PriceLabels::RetailerLine(int count, const RetailerBasket::Product& entry,
                                      std::string_view valuta) {
    const RetailerBasket::Price& unit = entry.productPrice;
    const RetailerBasket::Price& line = entry.totalLinePrice;
    if (count > 1) {
        // With several units the line's discount alone decides, and it strikes both the unit and
        // the line price; the unit's own discount value is not looked at.
        if (line.discount.value > 0) {
            return std::to_string(count) + " x " +
                   Struck(unit.priceBeforeDiscount, unit.price, valuta) + " = " +
                   Struck(line.priceBeforeDiscount, line.price, valuta);
        }
        return std::to_string(count) + " x " +
               PriceFormat::FormatPrice(unit.price.Whole(), valuta) + " = " +
               PriceFormat::FormatPrice(line.price.Whole(), valuta);
    }
    // For a single unit the unit price stands for the line, and totalLinePrice is not used.
    if (unit.discount.value > 0) {
        return Struck(unit.priceBeforeDiscount, unit.price, valuta);
    }
    return PriceFormat::FormatPrice(unit.price.Whole(), valuta);
}

std::string PriceLabels::RetailerTotal(std::string_view totalText,
                                       const RetailerBasket::Summarys& summary,
                                       std::string_view valuta) {
    if (summary.discount.value > 0) {
        // The text and the price are joined without a space, so `totalText` has to bring its own.
        return std::string(totalText) + Struck(summary.totalBeforeDiscount, summary.total, valuta);
    }
    return std::string(totalText) + PriceFormat::FormatPrice(summary.total.Whole(), valuta);
}

}  // namespace Pricing
