#pragma once
// An order as quoted: its lines priced from one version of the price list. Saved with a scene
// when it is sent, and made again from the reopened scene to compare the two.

#include <vector>

#include "pricing/PricelistVersion.h"
#include "pricing/QuoteLine.h"

namespace Pricing {

class KorvanProductOverview;
class Pricelist;

struct OrderQuote {
    PricelistVersion version;
    std::vector<QuoteLine> lines;

    // The overview's lines that are ordered (count above 0), named from `pricelist`; without a
    // price list every line is unavailable and the version unknown.
    [[nodiscard]] static OrderQuote Of(const KorvanProductOverview& overview,
                                       const Pricelist* pricelist);
    [[nodiscard]] int Total() const;
    // A scene stored before quotes were kept, or under a server that sends no version.
    [[nodiscard]] bool IsEmpty() const { return !version.IsKnown() && lines.empty(); }
};

}  // namespace Pricing
