/*
 * Flattens an overview and an optional price list into a quote that owns copies of its texts and
 * numbers. Unit and line prices come from the overview; the list adds only the version, the name
 * and whether the number is listed.
 */
#include "pricing/OrderQuote.h"

#include "pricing/KorvanProductOverview.h"
#include "pricing/Pricelist.h"

namespace Pricing {

OrderQuote OrderQuote::Of(const KorvanProductOverview& overview, const Pricelist* pricelist) {
    OrderQuote quote;
    if (pricelist != nullptr)
        quote.version = pricelist->Version();
    for (const auto& line : overview.products) {
        if (line == nullptr || line->count == 0)
            continue;
        // The overview has already warned about numbers the list lacks.
        const Pricelist::Product* entry =
            pricelist != nullptr ? pricelist->FindPriceProduct(line->id) : nullptr;
        // A number the list lacks still becomes a line, with an empty name and the overview's
        // prices, so Total() counts it too.
        quote.lines.push_back({line->id, entry != nullptr ? entry->name : std::string(),
                               line->count, line->singlePrice, line->totalPrice(),
                               entry != nullptr});
    }
    return quote;
}

int OrderQuote::Total() const {
    int total = 0;
    for (const QuoteLine& line : lines)
        total += line.linePrice;
    return total;
}

}  // namespace Pricing
