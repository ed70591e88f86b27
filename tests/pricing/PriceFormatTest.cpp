/*
 * Checks how a whole price becomes text in two steps: the digits are grouped as the device's
 * locale asks, then placed into the currency format. The locale is shared state, so a test sets it
 * before formatting and the fixture puts the classic one back.
 */
#include "pricing/PriceFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <string>

#include "core/DeviceLocale.h"

using Pricing::PriceFormat;

namespace {

// A number format as a Danish device has it: "." between thousands.
class DanishNumbers : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return '.'; }
    // Each char is a group size counted from the right and the last one repeats, so this groups by
    // three throughout.
    std::string do_grouping() const override { return "\3"; }
};

// Groups of three, then of two, as an Indian device writes them.
class IndianNumbers : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return ','; }
    // Three digits first, then twos for the rest: 12345678 becomes 1,23,45,678.
    std::string do_grouping() const override { return "\3\2"; }
};

class PriceFormatTest : public ::testing::Test {
protected:
    ~PriceFormatTest() override { StandardConfigurator::DeviceLocale::Set(std::locale::classic()); }
};

TEST_F(PriceFormatTest, TheAmountStandsWhereTheHashIsOrIsFollowedByTheFormat) {
    // std::locale takes ownership of the facet, so the bare new needs no delete.
    StandardConfigurator::DeviceLocale::Set(std::locale(std::locale::classic(), new DanishNumbers));
    struct Case {
        int price;
        const char* valuta;
        const char* shown;
    };
    // A format without "#" is appended to the amount, and one with several has each replaced, as
    // "5 / 5" shows.
    const Case cases[] = {
        {12345, "#,-", "12.345,-"},
        {12345, " kr.", "12.345 kr."},
        {12345, "£#", "£12.345"},
        {12345, "", "12.345"},
        {999, "#,-", "999,-"},
        {1000, "#,-", "1.000,-"},
        {0, "#,-", "0,-"},
        {-1500, "#,-", "-1.500,-"},
        {1234567, "# DKK", "1.234.567 DKK"},
        {5, "# / #", "5 / 5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PriceFormat::FormatPrice(c.price, c.valuta), c.shown) << c.price << c.valuta;
    }
}

TEST_F(PriceFormatTest, GroupsAsTheDevicesNumberFormatDoes) {
    // The C locale has no grouping: thousands by three with ",", as the invariant format.
    StandardConfigurator::DeviceLocale::Set(std::locale::classic());
    EXPECT_EQ(PriceFormat::GroupedNumber(12345), "12,345");
    // INT_MIN has no positive counterpart in int, so grouping must not rely on negating the value
    // as an int.
    EXPECT_EQ(PriceFormat::GroupedNumber(INT_MIN), "-2,147,483,648");
    StandardConfigurator::DeviceLocale::Set(std::locale(std::locale::classic(), new IndianNumbers));
    EXPECT_EQ(PriceFormat::GroupedNumber(12345678), "1,23,45,678");
}

}  // namespace
