/*
 * Checks price lookup by item number and the request that fetches a pricelist. The lookup tests
 * parse a small list straight into the pricelist's data, so they need no server, and they capture
 * the log because a missing price is reported there and not as an error. The download test reads
 * the form fields that a scripted client recorded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/net/ScriptedHttpClient.h"
#include "pricing/Pricelist.h"
#include "server/ClientTestSupport.h"
#include "server/Extensions.h"
#include "support/LogCapture.h"

using namespace Pricing;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two entries share the number 1240-10 with different prices, so a lookup shows which of them
// wins.
void Load(Pricelist& pricelist) {
    pricelist.data = Ostrum::ServerUtilities::Extensions::ReadRecord<PricelistData>(
        R"({"success":true,"item":[
            {"name":"Reol 80","ID":1,"countryID":1,"number":"1240-10","price":1495,"sap":""},
            {"name":"Reol 80 igen","ID":2,"countryID":1,"number":"1240-10","price":9999},
            {"name":"Bord","ID":3,"countryID":1,"number":"AB-1","price":300,"sap":"SAP-77"}]})",
        "test");
}

TEST(Pricelist, LooksUpTheFirstEntryOfAnItemNumber) {
    Pricelist pricelist;
    Load(pricelist);
    Testing::LogCapture log;
    ASSERT_NE(pricelist.GetPriceProduct("1240-10"), nullptr);
    EXPECT_EQ(pricelist.GetPriceProduct("1240-10")->name, "Reol 80");
    // The first entry's 1495 counts, and the later 9999 under the same number is passed over.
    EXPECT_EQ(pricelist.GetPrice("1240-10"), 1495);
    EXPECT_EQ(pricelist.GetPriceProduct("AB-1")->sap, "SAP-77");
    EXPECT_THAT(log.Entries(), IsEmpty());
}

TEST(Pricelist, MissingNumbersPriceZeroWithAWarningExceptNotAvailable) {
    Pricelist pricelist;
    Load(pricelist);
    Testing::LogCapture log;
    // "n/a" is what the product rules answer for a part that has no price of its own, so it is
    // looked up without a warning.
    EXPECT_EQ(pricelist.GetPriceProduct("n/a"), nullptr);
    EXPECT_EQ(pricelist.GetPrice("n/a"), 0);
    EXPECT_THAT(log.Entries(), IsEmpty());
    // The lookup minds upper and lower case: "ab-1" does not find "AB-1".
    EXPECT_EQ(pricelist.GetPriceProduct("ab-1"), nullptr);
    EXPECT_EQ(pricelist.GetPrice("9999-99"), 0);
    // A pricelist that was never loaded prices at zero too, with the same warning.
    EXPECT_EQ(Pricelist().GetPrice("1240-10"), 0);
    EXPECT_THAT(log.Warnings(),
                ElementsAre("No price found for varenr: ab-1", "No price found for varenr: 9999-99",
                            "No price found for varenr: 1240-10"));
}

TEST(Pricelist, RequestsTheChosenCountrySignedWithAGuid) {
    Engine::ScriptedHttpClient client;
    ClientTesting::ClientWorld world(client);
    Pricelist pricelist;
    pricelist.countryId = 2;
    pricelist.Download(
        world.World(), [](const std::string&) {}, [] {});
    const Engine::HttpRequest& request = client.GetSent().at(0)->GetRequest();
    EXPECT_EQ(request.url, std::string(ClientTesting::unusedAddress) + "app/getPricelist.aspx");
    ASSERT_EQ(request.form.size(), 3u);
    EXPECT_EQ(request.form[0].key, "tokenID");
    // A GUID written with hyphens has 36 characters: 32 hex digits and 4 hyphens.
    EXPECT_EQ(request.form[0].value.size(), 36u);
    EXPECT_EQ(request.form[1].key, "token");
    // The token is the MD5 of the tokenID followed directly by the secret, so the hash must use
    // the very GUID sent in the first field.
    EXPECT_EQ(request.form[1].value, Ostrum::ServerUtilities::Extensions::MD5Hash(
                                         request.form[0].value + ClientTesting::requestSecret));
    EXPECT_EQ(request.form[2].key, "countryID");
    EXPECT_EQ(request.form[2].value, "2");
}

}  // namespace
