/*
 * Sends baskets written as "item|count" and separated by commas to ValidateBasket and reads the
 * JSON it answers with. Lines it can price come back under products and in the summary, the others
 * under errors, so one bad line does not spoil the rest.
 */
#include "backend/RetailerEndpoint.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BackendTestSupport.h"

namespace {

using KorvanServer::FormFields;
using KorvanServer::RetailerEndpoint;
using Json = nlohmann::json;

Json Basket(const std::string& ids) {
    BackendTesting::HandlerContext handler;
    return Json::parse(
        RetailerEndpoint::ValidateBasket(FormFields{{"ids", ids}}, handler.Context()).body);
}

TEST(RetailerEndpointTest, PricesEachLineWithTheRetailersDiscount) {
    // 1280-31 costs 2495 with 15 % off; 1240-10 costs 1495 without a discount.
    const Json reply = Basket("1280-31|2,1240-10|1");
    ASSERT_EQ(reply["products"].size(), 2u);
    const Json& discounted = reply["products"][0];
    EXPECT_EQ(discounted["id"], "1280-31");
    EXPECT_EQ(discounted["quantity"], 2);
    EXPECT_DOUBLE_EQ(discounted["productPrice"]["priceBeforeDiscount"]["value"], 2495.0);
    // 15 % of 2495 is 374.25, which leaves 2120.75 for one and 4241.50 for two.
    EXPECT_DOUBLE_EQ(discounted["productPrice"]["discount"]["value"], 374.25);
    EXPECT_DOUBLE_EQ(discounted["productPrice"]["price"]["value"], 2120.75);
    EXPECT_DOUBLE_EQ(discounted["totalLinePrice"]["price"]["value"], 4241.5);
    EXPECT_EQ(discounted["totalLinePrice"]["price"]["currency"], "DKK");
    EXPECT_EQ(discounted["totalLinePrice"]["price"]["displayValue"], "4241.50 DKK");
    EXPECT_DOUBLE_EQ(reply["products"][1]["totalLinePrice"]["discount"]["value"], 0.0);
    // The summary adds up whole lines: 2 x 2495 + 1495 = 6485, less 2 x 374.25 = 748.50, gives
    // 5736.50.
    EXPECT_DOUBLE_EQ(reply["summary"]["totalBeforeDiscount"]["value"], 6485.0);
    EXPECT_DOUBLE_EQ(reply["summary"]["discount"]["value"], 748.5);
    EXPECT_DOUBLE_EQ(reply["summary"]["total"]["value"], 5736.5);
    EXPECT_TRUE(reply["errors"].empty());
}

TEST(RetailerEndpointTest, LinesItCannotPriceAreListedWithAReason) {
    // The empty entry between two commas is skipped without an error. The other faulty lines are
    // reported in the order they were sent, and 1281-31 at the end is still priced.
    const Json reply = Basket("9999-99|1,1280-10,1280-10|0,1281-10|x,,1281-31|1");
    ASSERT_EQ(reply["products"].size(), 1u);
    EXPECT_EQ(reply["products"][0]["id"], "1281-31");
    EXPECT_EQ(reply["errors"], Json::parse(R"([
        {"id":"9999-99","reason":"unknown item number"},
        {"id":"1280-10","reason":"expected an item number, \"|\" and a count"},
        {"id":"1280-10","reason":"the count must be a whole number above 0"},
        {"id":"1281-10","reason":"the count must be a whole number above 0"}])"));
    // An empty ids field is a valid basket without products, while a missing one is answered with
    // an error status.
    EXPECT_EQ(Basket("")["products"].size(), 0u);
    BackendTesting::HandlerContext handler;
    EXPECT_EQ(RetailerEndpoint::ValidateBasket(FormFields{}, handler.Context()).status,
              "Missing form field \"ids\"");
}

}  // namespace
