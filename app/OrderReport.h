#pragma once
// The scene's order as the robot prints it: one row per order line (item number, name, count,
// unit and line price) and the total, in whole currency units of the country's price list.

#include <iosfwd>
#include <string>

namespace Pricing {
class KorvanProductOverview;
}  // namespace Pricing
namespace Pricing {
class Pricelist;
}  // namespace Pricing

// Writes `overview`, whose lines were priced from `pricelist`, under a heading naming
// `countryId`. A line is named by its price-list entry, else by its product's display name.
void WriteOrderReport(std::ostream& out, const Pricing::KorvanProductOverview& overview,
                      const Pricing::Pricelist& pricelist, int countryId);
