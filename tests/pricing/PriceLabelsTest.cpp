/*
 * Checks the price texts shown for an order line and for a retailer's total. Amounts from the
 * retailer are doubles that Whole() cuts to whole numbers before they are formatted, and a
 * discount puts the earlier price in [s] tags ahead of the new one. The fixture fixes the device
 * locale first, because the expected texts depend on its thousands separator.
 */
#include "pricing/PriceLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "core/DeviceLocale.h"
#include "pricing/PriceFormat.h"

using namespace Pricing;

namespace {

class PriceLabelsTest : public ::testing::Test {
protected:
    // The C locale groups thousands with ",".
    PriceLabelsTest() { StandardConfigurator::DeviceLocale::Set(std::locale::classic()); }

    static RetailerBasket::Amount Amount(double value) {
        RetailerBasket::Amount amount;
        amount.value = value;
        return amount;
    }
    // A retailer line: unit price before and after its discount, and the same for the line.
    static RetailerBasket::Product Priced(double unitBefore, double unit, double lineBefore,
                                          double line) {
        RetailerBasket::Product product;
        // The order is price to pay, discount, price before: Priced(1295, 1100.75, ...) stores
        // 1100.75, 194.25 and 1295.
        product.productPrice = {Amount(unit), Amount(unitBefore - unit), Amount(unitBefore)};
        product.totalLinePrice = {Amount(line), Amount(lineBefore - line), Amount(lineBefore)};
        return product;
    }
};

TEST_F(PriceLabelsTest, OneUnitShowsItsPriceAndMoreShowTheUnitAndTheLinePrice) {
    EXPECT_EQ(PriceLabels::Line(1, 1295, "#,-"), "1,295,-");
    EXPECT_EQ(PriceLabels::Line(2, 1295, "#,-"), "2 x 1,295,- = 2,590,-");
    // A count of zero shows the line's sum, 0, and not the unit price of 395.
    EXPECT_EQ(PriceLabels::Line(0, 395, "#,-"), "0,-") << "a driver line nobody asked for";
    EXPECT_EQ(PriceLabels::Line(3, 0, " kr."), "3 x 0 kr. = 0 kr.") << "an unpriced item";
}

TEST_F(PriceLabelsTest, TheRetailersDiscountStrikesThroughThePriceBeforeIt) {
    struct Case {
        const char* what;
        int count;
        RetailerBasket::Product entry;
        const char* shown;
    };
    const Case cases[] = {
        {"one unit, discounted", 1, Priced(1295, 1100.75, 1295, 1100.75), "[s]1,295,-[/s] 1,100,-"},
        {"one unit, no discount", 1, Priced(1295, 1295, 1295, 1295), "1,295,-"},
        {"two units, discounted", 2, Priced(1295, 1100.75, 2590, 2201.5),
         "2 x [s]1,295,-[/s] 1,100,- = [s]2,590,-[/s] 2,201,-"},
        {"two units, no discount", 2, Priced(395, 395, 790, 790), "2 x 395,- = 790,-"},
        {"fractions are cut off, not rounded", 1, Priced(99.99, 99.99, 99.99, 99.99), "99,-"},
    };
    // The line price is cut from its own amount, not multiplied from the cut unit price: 2201.5
    // shows as 2,201, where 2 x 1,100 would give 2,200.
    for (const Case& c : cases) {
        EXPECT_EQ(PriceLabels::RetailerLine(c.count, c.entry, "#,-"), c.shown) << c.what;
    }
}

TEST_F(PriceLabelsTest, TheRetailersTotalStrikesThroughTheTotalBeforeADiscount) {
    // Here the total before the discount comes first, the reverse of the order in a product's
    // prices.
    RetailerBasket::Summarys summary{Amount(4000), Amount(450.5), Amount(3549.5)};
    EXPECT_EQ(PriceLabels::RetailerTotal("Total: ", summary, "#,-"),
              "Total: [s]4,000,-[/s] 3,549,-");
    summary = {Amount(4000), Amount(0), Amount(4000)};
    EXPECT_EQ(PriceLabels::RetailerTotal("Total: ", summary, "#,-"), "Total: 4,000,-");
}

TEST_F(PriceLabelsTest, AnAmountBeyondAnyPriceIsNoPriceRatherThanAWrongOne) {
    // Converting a double that does not fit the integer type, or a NaN, is undefined in C++, so
    // Whole() has to give 0 for these without converting them.
    for (const double value : {1e12, -1e12, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(Amount(value).Whole(), 0) << value;
    EXPECT_EQ(Amount(-12.9).Whole(), -12) << "toward zero";
}

}  // namespace
