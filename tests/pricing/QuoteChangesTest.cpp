/*
 * Checks the comparison of a stored order quote with today's quote for the same order. Compare
 * first looks at the two pricelist versions and tells nothing unless both are known and their
 * digests differ. It then matches lines by item number and lists those that changed, disappeared
 * or are new, while the totals also count the unchanged ones. The parameterized cases try one line
 * at a time, and the plain tests cover versions, order of lines and totals.
 */
#include "pricing/QuoteChanges.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using Pricing::OrderQuote;
using Pricing::PricelistVersion;
using Pricing::QuoteChanges;
using Pricing::QuoteLine;

const PricelistVersion kNovember{"2026-11-01", "digest-november"};
const PricelistVersion kDecember{"2026-12-01", "digest-december"};

// Works out the line price from count and unit price, so Line("1240-10", "Skab 40", 2, 1495) has a
// line price of 2990. An unavailable line is passed a unit price of 0 and adds nothing to a total.
QuoteLine Line(const std::string& number, const std::string& name, int count, int unitPrice,
               bool available = true) {
    return {number, name, count, unitPrice, count * unitPrice, available};
}

// An empty `now` means today's order has no such line. When `listed` is false the four flags after
// it are not looked at.
struct ChangeCase {
    const char* what;
    QuoteLine then;
    std::optional<QuoteLine> now;
    bool listed;
    bool priceChanged;
    bool noLongerAvailable;
    bool renamed;
    bool countChanged;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.what;
}

class QuoteChangeCaseTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(QuoteChangeCaseTest, TheLineIsListedWithWhatChanged) {
    const ChangeCase& c = GetParam();
    OrderQuote then{kNovember, {c.then}};
    // The two versions always differ here, so whether a line is listed depends on the lines alone.
    OrderQuote now{kDecember, {}};
    if (c.now)
        now.lines.push_back(*c.now);
    const QuoteChanges changes = QuoteChanges::Compare(then, now);
    // An ASSERT, because lines[0] below may be read only when there is a line.
    ASSERT_EQ(changes.lines.size(), c.listed ? 1u : 0u);
    if (!c.listed)
        return;
    const Pricing::QuoteChange& change = changes.lines[0];
    EXPECT_EQ(change.number, c.then.number);
    EXPECT_EQ(change.PriceChanged(), c.priceChanged);
    EXPECT_EQ(change.NoLongerAvailable(), c.noLongerAvailable);
    EXPECT_EQ(change.Renamed(), c.renamed);
    EXPECT_EQ(change.CountChanged(), c.countChanged);
    // The line was in the old quote, so it is not new even when it changed in other ways.
    EXPECT_FALSE(change.IsNewLine());
    EXPECT_EQ(changes.thenTotal, c.then.linePrice);
    EXPECT_EQ(changes.nowTotal, c.now ? c.now->linePrice : 0);
}

// The flags stand in the order listed, priceChanged, noLongerAvailable, renamed, countChanged. In
// "Removed" the price drops from 795 to 0 and the name becomes empty, yet only noLongerAvailable
// is set: a lost price is not told as a price change or a new name as well.
INSTANTIATE_TEST_SUITE_P(
    Lines, QuoteChangeCaseTest,
    ::testing::Values(
        ChangeCase{"PriceUp", Line("1280-10", "Skab 80", 1, 2195),
                   Line("1280-10", "Skab 80", 1, 2395), true, true, false, false, false},
        ChangeCase{"PriceDown", Line("1240-10", "Skab 40", 2, 1495),
                   Line("1240-10", "Skab 40", 2, 1395), true, true, false, false, false},
        // The reopened room still has the product, but today's list has no price for it.
        ChangeCase{"Removed", Line("1245-10", "Kasse 40", 1, 795), Line("1245-10", "", 1, 0, false),
                   true, false, true, false, false},
        // A product that could not be rebuilt leaves the order altogether.
        ChangeCase{"GoneFromTheOrder", Line("1245-10", "Kasse 40", 1, 795), std::nullopt, true,
                   false, true, false, false},
        ChangeCase{"Renamed", Line("1281-10", "Hylde", 3, 395), Line("1281-10", "Hylde 80", 3, 395),
                   true, false, false, true, false},
        ChangeCase{"Unchanged", Line("1281-10", "Hylde", 3, 395), Line("1281-10", "Hylde", 3, 395),
                   false, false, false, false, false},
        // Unpriced then and now: nothing new to tell, whatever the names say.
        ChangeCase{"UnpricedBothTimes", Line("1297-00", "", 1, 0, false),
                   Line("1297-00", "", 1, 0, false), false, false, false, false, false},
        ChangeCase{"CountChanged", Line("1295-00", "Driver", 2, 299),
                   Line("1295-00", "Driver", 1, 299), true, false, false, false, true},
        ChangeCase{"PriceAndNameChanged", Line("1280-10", "Skab 80", 1, 2195),
                   Line("1280-10", "Skab 80 cm", 1, 2295), true, true, false, true, false}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) {
        // The name becomes part of the test's name, so `what` must be unique and made of letters
        // and digits.
        return std::string(param.param.what);
    });

TEST(QuoteChangesTest, NothingIsToldWithoutTwoDifferentKnownVersions) {
    const OrderQuote now{kDecember, {Line("1280-10", "Skab 80", 1, 2395)}};
    // A scene stored before quotes were kept.
    EXPECT_TRUE(QuoteChanges::Compare(OrderQuote{}, now).IsEmpty());
    // Lines, but from a server that sent no version: nothing to tell them apart by.
    EXPECT_TRUE(QuoteChanges::Compare(OrderQuote{{}, {Line("1280-10", "Skab 80", 1, 2195)}}, now)
                    .IsEmpty());
    const OrderQuote then{kNovember, {Line("1280-10", "Skab 80", 1, 2195)}};
    // The same rule the other way round: today's quote has lines but no version.
    EXPECT_TRUE(QuoteChanges::Compare(then, OrderQuote{{}, now.lines}).IsEmpty());
    // The same version prices alike, whatever the dates say.
    EXPECT_TRUE(QuoteChanges::Compare(then, OrderQuote{{"2027-01-01", kNovember.digest}, now.lines})
                    .IsEmpty());
    // A new version that changed none of this order's lines.
    EXPECT_TRUE(QuoteChanges::Compare(then, OrderQuote{kDecember, then.lines}).IsEmpty());
    // The same two orders do differ once both versions are known, so the empty results above for
    // these lines come from the versions.
    EXPECT_FALSE(QuoteChanges::Compare(then, now).IsEmpty());
}

TEST(QuoteChangesTest, LinesKeepTheQuotesOrderThenTodaysNewLinesWithBothTotals) {
    const OrderQuote then{kNovember,
                          {Line("1280-10", "Skab 80", 1, 2195), Line("1281-10", "Hylde", 2, 395),
                           Line("1245-10", "Kasse 40", 1, 795)}};
    const OrderQuote now{kDecember,
                         {Line("1296-00", "Fader", 1, 149), Line("1245-10", "", 1, 0, false),
                          Line("1281-10", "Hylde", 2, 395), Line("1280-10", "Skab 80", 1, 2395)}};
    const QuoteChanges changes = QuoteChanges::Compare(then, now);
    // The unchanged 1281-10 is left out. The other two old lines come in the old quote's order,
    // although today's quote has them the other way round, and 1296-00 follows as new.
    ASSERT_EQ(changes.lines.size(), 3u);
    EXPECT_EQ(changes.lines[0].number, "1280-10");
    EXPECT_EQ(changes.lines[1].number, "1245-10");
    EXPECT_EQ(changes.lines[2].number, "1296-00");
    EXPECT_TRUE(changes.lines[2].IsNewLine());
    EXPECT_FALSE(changes.lines[2].NoLongerAvailable());
    // The unlisted 1281-10 still counts in both totals with 2 x 395 = 790.
    EXPECT_EQ(changes.thenTotal, 2195 + 790 + 795);
    // 1245-10 has no price today and adds 0.
    EXPECT_EQ(changes.nowTotal, 149 + 790 + 2395);
    EXPECT_EQ(changes.thenVersion.date, "2026-11-01");
    EXPECT_EQ(changes.nowVersion.date, "2026-12-01");
}

TEST(QuoteChangesTest, AnItemPricedAgainIsAvailableAgainAtItsNewPrice) {
    const QuoteChanges changes =
        QuoteChanges::Compare(OrderQuote{kNovember, {Line("1297-00", "", 1, 0, false)}},
                              OrderQuote{kDecember, {Line("1297-00", "Dørstop", 1, 59)}});
    ASSERT_EQ(changes.lines.size(), 1u);
    EXPECT_TRUE(changes.lines[0].AvailableAgain());
    // Going from no price to 59 is told as available again, not as a price change, and the name
    // that comes with it is not told as a renaming.
    EXPECT_FALSE(changes.lines[0].PriceChanged());
    EXPECT_FALSE(changes.lines[0].Renamed());
}

}  // namespace
