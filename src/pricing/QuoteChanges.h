#pragma once
// What changed in an order since it was quoted: the quote stored with a scene held against the
// same scene priced from today's list, line by line, with both totals.

#include <optional>
#include <string>
#include <vector>

#include "pricing/OrderQuote.h"

namespace Pricing {

// One line that differs; `then` or `now` is none for a line only one of the two orders has.
struct QuoteChange {
    std::string number;
    std::optional<QuoteLine> then;
    std::optional<QuoteLine> now;

    // Both priced, at different unit prices.
    [[nodiscard]] bool PriceChanged() const;
    // Priced then, and now unpriced or gone from the order.
    [[nodiscard]] bool NoLongerAvailable() const;
    // Unpriced then, priced now.
    [[nodiscard]] bool AvailableAgain() const;
    // Both priced, under different names.
    [[nodiscard]] bool Renamed() const;
    [[nodiscard]] bool CountChanged() const;
    // Only in today's order.
    [[nodiscard]] bool IsNewLine() const { return !then && now; }
};

struct QuoteChanges {
    PricelistVersion thenVersion;
    PricelistVersion nowVersion;
    // In the quote's order, then the lines only today's order has.
    std::vector<QuoteChange> lines;
    int thenTotal = 0;
    int nowTotal = 0;

    // Nothing when the quote is empty (an older scene), when either version is unknown or both
    // are the same, or when no line differs.
    [[nodiscard]] static QuoteChanges Compare(const OrderQuote& then, const OrderQuote& now);
    [[nodiscard]] bool IsEmpty() const { return lines.empty(); }
};

}  // namespace Pricing
