/*
 * Compares two quotes by item number and keeps just the lines that differ. Compare first checks
 * that the versions can be told apart, then walks the old lines, then adds today's unmatched ones.
 * The QuoteChange methods classify a kept line afterwards, and several may hold for the same line.
 */
#include "pricing/QuoteChanges.h"

#include <algorithm>

namespace Pricing {

namespace {

bool Priced(const std::optional<QuoteLine>& line) {
    return line && line->available;
}

bool Same(const QuoteLine& a, const QuoteLine& b) {
    // The name counts only while the line is available, since an unlisted number has none. The
    // line price is left out because unit price and count are compared.
    return a.count == b.count && a.unitPrice == b.unitPrice && a.available == b.available &&
           (!a.available || a.name == b.name);
}

}  // namespace

bool QuoteChange::PriceChanged() const {
    return Priced(then) && Priced(now) && then->unitPrice != now->unitPrice;
}

bool QuoteChange::NoLongerAvailable() const {
    return Priced(then) && !Priced(now);
}

bool QuoteChange::AvailableAgain() const {
    // Needs an old line that was unpriced; a line new to the order is not "again".
    return then && !then->available && Priced(now);
}

bool QuoteChange::Renamed() const {
    return Priced(then) && Priced(now) && then->name != now->name;
}

bool QuoteChange::CountChanged() const {
    return then && now && then->count != now->count;
}

QuoteChanges QuoteChanges::Compare(const OrderQuote& then, const OrderQuote& now) {
    QuoteChanges changes;
    if (then.IsEmpty() || !then.version.DiffersFrom(now.version))
        return changes;
    changes.thenVersion = then.version;
    changes.nowVersion = now.version;
    changes.thenTotal = then.Total();
    changes.nowTotal = now.Total();
    std::vector<bool> matched(now.lines.size(), false);
    for (const QuoteLine& old : then.lines) {
        const auto found =
            std::find_if(now.lines.begin(), now.lines.end(),
                         [&old](const QuoteLine& line) { return line.number == old.number; });
        if (found == now.lines.end()) {
            changes.lines.push_back({old.number, old, std::nullopt});
            continue;
        }
        matched[static_cast<std::size_t>(found - now.lines.begin())] = true;
        if (!Same(old, *found))
            changes.lines.push_back({old.number, old, *found});
    }
    for (std::size_t i = 0; i < now.lines.size(); ++i) {
        if (!matched[i])
            changes.lines.push_back({now.lines[i].number, std::nullopt, now.lines[i]});
    }
    // Clears the versions and totals set above, so that "no changes" is the same empty result as
    // the early return.
    if (changes.lines.empty())
        changes = QuoteChanges{};
    return changes;
}

}  // namespace Pricing
