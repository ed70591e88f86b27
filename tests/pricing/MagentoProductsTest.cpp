/*
 * Pins the text SerializeToCSV makes of an order: which separator goes where, what the suffix
 * joins, and which lines drop out.
 */
#include "pricing/MagentoProducts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/net/HttpFormEncoding.h"

using namespace Pricing;

namespace {

TEST(MagentoProductsTest, PairsEachItemNumberWithItsCountBetweenTheSeparators) {
    MagentoProducts order;
    order.products = {{"1280-10", 2}, {"1240-10", 1}};
    EXPECT_EQ(order.SerializeToCSV("%7C", ",", ""), "1280-10%7C2,1240-10%7C1");
    // The first argument stands between number and count, the second between lines.
    EXPECT_EQ(order.SerializeToCSV(",", ",", "-BW"), "1280-10-BW,2,1240-10-BW,1")
        << "the dealer's suffix follows each item number";
}

TEST(MagentoProductsTest, ALineOfNoUnitsIsLeftOutWhereverItStands) {
    MagentoProducts order;
    order.products = {{"A", 0}, {"B", 3}, {"C", 0}, {"D", 1}};
    EXPECT_EQ(order.SerializeToCSV("|", ";", ""), "B|3;D|1");
    order.products = {{"A", 0}};
    // With every line dropped the result is empty, with no stray separator.
    EXPECT_EQ(order.SerializeToCSV("|", ";", ""), "");
}

TEST(MagentoProductsTest, TheEncodingReachesTheItemNumbersButNeverTheSeparators) {
    MagentoProducts order;
    order.products = {{"12&x=1", 2}, {"A B", 1}};
    EXPECT_EQ(order.SerializeToCSV("%7C", ",", "#",
                                   [](std::string_view id) {
                                       // The encoder gets the number with its suffix already
                                       // joined, so "#" turns into "%23", while the "%7C" passed
                                       // as separator is not encoded again into "%257C".
                                       return Engine::HttpFormEncoding::EncodeComponent(id);
                                   }),
              "12%26x%3D1%23%7C2,A+B%23%7C1");
}

}  // namespace
