/*
 * Prices a basket given as one comma-separated string. ValidateBasket splits it and hands each
 * piece to a BasketPricer, which either adds a priced product and raises the totals or records an
 * error. A line that cannot be priced does not fail the request: Result returns products, summary
 * and errors together. The whole request fails if "ids" is missing, the retailer has no price list
 * or there are too many lines.
 */
#include "backend/RetailerEndpoint.h"

#include <cmath>
#include <cstdio>

#include "backend/Catalogue.h"
#include "backend/detail/ReplyJson.h"
#include "backend/detail/RequestChecks.h"

namespace KorvanServer {
namespace {

using detail::Json;

constexpr std::size_t maximumBasketLines = 500;

// Halves round away from zero: 4.125 becomes 4.13.
double RoundToCents(double value) {
    return std::round(value * 100.0) / 100.0;
}

Json Amount(double value, const std::string& currency) {
    char display[96];
    // Text beyond the buffer is cut off by snprintf; `value` is passed on as a number regardless.
    std::snprintf(display, sizeof display, "%.2f %s", value, currency.c_str());
    return {{"currency", currency}, {"displayValue", display}, {"value", value}};
}

// {price, discount, priceBeforeDiscount} of `before` less `percent`.
Json DiscountedPrice(double before, double percent, const std::string& currency) {
    // The discount is rounded first and the price derived from it, so the two add up to `before`.
    // 33 less 12.5 percent gives a discount of 4.13 and a price of 28.87.
    const double discount = RoundToCents(before * percent / 100.0);
    return {{"price", Amount(RoundToCents(before - discount), currency)},
            {"discount", Amount(discount, currency)},
            {"priceBeforeDiscount", Amount(before, currency)}};
}

struct BasketTotals {
    double before = 0.0;
    double discount = 0.0;
};

// Holds references to the table and the price list, so both must outlive it.
class BasketPricer {
public:
    BasketPricer(const RetailerTable& table, const PriceList& prices)
        : table(table), prices(prices) {}

    void AddLine(std::string_view line) {
        // Splits at the last bar, so an id may itself contain one: "A|B|2" is two of "A|B".
        const std::size_t bar = line.rfind('|');
        if (bar == std::string_view::npos) {
            return Reject(line, "expected an item number, \"|\" and a count");
        }
        std::string_view id = line.substr(0, bar);
        const std::optional<int> count = detail::ParseWholeNumber(line.substr(bar + 1));
        if (!count || *count < 1) {
            return Reject(id, "the count must be a whole number above 0");
        }
        const std::string_view prefix = table.productIdPrefix;
        // The configured text is matched at the end of the id and cut off there. An id consisting
        // of nothing else is kept whole. The price, the discount and the id in the reply all use
        // the shortened form.
        if (!prefix.empty() && id.size() > prefix.size() &&
            id.substr(id.size() - prefix.size()) == prefix) {
            id.remove_suffix(prefix.size());
        }
        const PriceEntry* entry = prices.Find(id);
        if (entry == nullptr) {
            return Reject(id, "unknown item number");
        }
        const double percent = table.PercentFor(id);
        const double lineBefore = static_cast<double>(entry->price) * *count;
        Json lineTotal = DiscountedPrice(lineBefore, percent, table.currency);
        totals.before += lineBefore;
        // Read back from the JSON so that the summary adds up the rounded discounts the lines
        // show; this must happen before lineTotal is moved below. Line discounts are not unit
        // discounts times the count: two at 33 less 12.5 percent give 8.25, not 2 * 4.13.
        totals.discount += lineTotal["discount"]["value"].get<double>();
        products.push_back(
            {{"id", std::string(id)},
             {"quantity", *count},
             {"productPrice", DiscountedPrice(entry->price, percent, table.currency)},
             {"totalLinePrice", std::move(lineTotal)}});
    }

    void Reject(std::string_view id, const char* reason) {
        errors.push_back({{"id", std::string(id)}, {"reason", reason}});
    }

    [[nodiscard]] Json Result() const {
        // Rounded again, because adding cents in binary floating point can drift.
        const double discount = RoundToCents(totals.discount);
        const Json summary = {
            {"totalBeforeDiscount", Amount(totals.before, table.currency)},
            {"discount", Amount(discount, table.currency)},
            {"total", Amount(RoundToCents(totals.before - discount), table.currency)}};
        return {{"products", products}, {"summary", summary}, {"errors", errors}};
    }

private:
    const RetailerTable& table;
    const PriceList& prices;
    Json products = Json::array();
    Json errors = Json::array();
    BasketTotals totals;
};

}  // namespace

Reply RetailerEndpoint::ValidateBasket(const FormFields& query, ServerContext& context) {
    if (auto missing = detail::MissingField(query, {"ids"})) {
        return *missing;
    }
    const RetailerTable& table = context.catalogue.retailer;
    const PriceList* prices = context.catalogue.FindPriceList(table.countryID);
    if (prices == nullptr) {
        return Reply::Failure("The retailer has no price list");
    }
    BasketPricer pricer(table, *prices);
    const std::string_view ids = detail::Field(query, "ids");
    std::size_t lines = 0;
    for (std::size_t start = 0; start < ids.size();) {
        std::size_t end = ids.find(',', start);
        if (end == std::string_view::npos) {
            end = ids.size();
        }
        if (end > start) {
            if (++lines > maximumBasketLines) {
                return Reply::Failure("A basket can hold at most " +
                                      std::to_string(maximumBasketLines) + " lines");
            }
            pricer.AddLine(ids.substr(start, end - start));
        }
        // Steps over the comma. After the last piece this lies past the end and stops the loop;
        // "A|2,,B|1," yields two lines.
        start = end + 1;
    }
    return detail::SuccessReply(pricer.Result());
}

}  // namespace KorvanServer
