/*
 * Calls the catalogue endpoints directly, without a server process, and compares their replies
 * with the seed data. A test signs its form, passes it to an endpoint with the fixture's context
 * and parses the reply body. The expected names, prices and counts are those of the seed data, so
 * a change there has to be repeated here. Tests that need other data edit a copy of the catalogue
 * and serve it through a second context.
 */
#include "backend/CatalogueEndpoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "BackendTestSupport.h"
#include "backend/Catalogue.h"

namespace {

using BackendTesting::Md5Token;
using KorvanServer::CatalogueEndpoints;
using KorvanServer::FormFields;
using KorvanServer::Reply;
using Json = nlohmann::json;

// Only the tokenID goes into the digest, so a test's own fields can be added afterwards without
// signing again.
FormFields Signed(std::initializer_list<std::pair<std::string, std::string>> own) {
    FormFields form{{"tokenID", "3f2a9c1e-7b4d-4e8f-9a0b-1c2d3e4f5a6b"},
                    {"token", Md5Token("3f2a9c1e-7b4d-4e8f-9a0b-1c2d3e4f5a6b")}};
    for (const auto& [key, value] : own) {
        form.Add(key, value);
    }
    return form;
}

// Parsing throws if the body is not JSON, and GoogleTest reports that as a failure of the running
// test.
Json Body(const Reply& reply) {
    return Json::parse(reply.body);
}

// GoogleTest constructs the fixture anew for each test, so the database, the context and replies
// kept by it do not carry over. The seed catalogue behind it is shared by the whole process.
class CatalogueEndpointsTest : public ::testing::Test {
protected:
    // Reloaded data is served through a context of its own, with a reply cache of its own.
    // `catalogue` must outlive it.
    KorvanServer::ServerContext Reloaded(const KorvanServer::Catalogue& catalogue) {
        // Everything except the catalogue comes from the fixture's context. The secrets are
        // therefore the same, and a form from Signed is accepted by both contexts.
        return {catalogue,
                context.store,
                context.requestSecret,
                context.dynamicVariableSecret,
                context.dynamicVariableHashMethod,
                context.dataFolder,
                context.outboxFolder,
                context.publicAddress,
                context.limits};
    }

    // Must be declared before the reference below, which is initialised from it.
    BackendTesting::HandlerContext handler;
    KorvanServer::ServerContext& context = handler.Context();
};

TEST_F(CatalogueEndpointsTest, RecordsTravelBesideTheEnvelope) {
    const Reply reply = CatalogueEndpoints::GetCountries(Signed({}), context);
    const Json body = Body(reply);
    EXPECT_EQ(body["success"], true);
    EXPECT_EQ(body["status"], "OK");
    // Indexing a const JSON array past its end is undefined, so the size is asserted before the
    // third record is read.
    ASSERT_EQ(body["country"].size(), 3u);
    // A country that is kept off the country list is still sent, with its flag set to false.
    // Member order does not matter in this comparison, because this JSON type stores members
    // sorted by key.
    EXPECT_EQ(body["country"][2],
              Json::parse(R"json({"name":"Danmark (Vamo test)","ID":99,"dealerMail":"vamo-dk",
                                  "languageID":1,"showOnCountryList":false})json"));
    const Json languages = Body(CatalogueEndpoints::GetLanguages(Signed({}), context));
    EXPECT_EQ(languages["language"][1], Json::parse(R"({"name":"English","ID":2})"));
}

TEST_F(CatalogueEndpointsTest, DealersAreFoundByAnyIdentityInAnyLetterCase) {
    // An empty identity is a valid request and gets the default dealer, unlike the unknown
    // identity at the end of this test.
    const Json standard =
        Body(CatalogueEndpoints::GetDealer(Signed({{"dealerEmail", ""}}), context));
    EXPECT_EQ(standard["name"], "Korvan Showroom");
    // The reply holds a complete address, beginning with the public address given to the handler
    // context.
    EXPECT_EQ(standard["logoUrl"], "http://127.0.0.1:8090/images/logos/korvan-showroom.png");
    const Json retailer =
        Body(CatalogueEndpoints::GetDealer(Signed({{"dealerEmail", "VAMO-dk"}}), context));
    EXPECT_EQ(retailer["name"], "Vamo");
    EXPECT_EQ(retailer["splashEnabled"], true);
    const Json shop =
        Body(CatalogueEndpoints::GetDealer(Signed({{"dealerEmail", "brightwood-uk"}}), context));
    // These two finishes are excluded for this dealer, and the product lists below are compared
    // whole, so an additional material or product would fail the test too.
    EXPECT_EQ(shop["materialExcludes"], Json::parse(R"(["FINISH_BLUE","FINISH_COPPER"])"));
    EXPECT_EQ(shop["productIdPrefix"], "-BW");
    ASSERT_EQ(shop["series"].size(), 2u);
    EXPECT_EQ(shop["series"][0]["key"], "SERIENAVN_NORDVIK");
    EXPECT_EQ(shop["series"][0]["categories"][1], Json::parse(R"({"key":"CAT_CABINETS","products":[
                  {"key":"nordvik_cabinet_40","materials":["10","31","72"]},
                  {"key":"nordvik_cabinet_80","materials":["10","31","72"]},
                  {"key":"nordvik_box_40","materials":["10","31","72"]}]})"));
    // The client drops a page's dealer id when the failure text mentions a dealer.
    const Reply unknown =
        CatalogueEndpoints::GetDealer(Signed({{"dealerEmail", "nobody@example.org"}}), context);
    EXPECT_FALSE(unknown.success);
    EXPECT_EQ(unknown.status, "Unknown dealer \"nobody@example.org\"");
}

TEST_F(CatalogueEndpointsTest, TheGalleryShowsOnlyTheDealersSeries) {
    // An empty dealer gets all three scenes, while the retailer gets two, because a scene of a
    // series it does not carry is left out.
    const Json all = Body(CatalogueEndpoints::GetSceneGallery(Signed({{"dealer", ""}}), context));
    EXPECT_EQ(all["imagePath"], "http://127.0.0.1:8090/images/gallery/");
    EXPECT_EQ(all["scenes"].size(), 3u);
    const Json retailer =
        Body(CatalogueEndpoints::GetSceneGallery(Signed({{"dealer", "vamo-dk"}}), context));
    ASSERT_EQ(retailer["scenes"].size(), 2u);
    EXPECT_EQ(retailer["scenes"][0],
              Json::parse(R"({"name":"Nordvik stue","image":"nordvik-living.png",
                              "sceneID":"gallery-nordvik-living","seriesID":12})"));
}

TEST_F(CatalogueEndpointsTest, PriceListsAreNamedInTheCountrysLanguage) {
    // The request names only a country. Country 1 gets Danish item names and country 2 English
    // ones, so the language has to come from the country's own record.
    const Json danish =
        Body(CatalogueEndpoints::GetPricelist(Signed({{"countryID", "1"}}), context));
    EXPECT_EQ(danish["item"][1],
              Json::parse(R"({"name":"Nordvik skab 40 cm, eg lak","ID":100002,"countryID":1,
                              "number":"1240-31","price":1695,"sap":"500124031"})"));
    const Json british =
        Body(CatalogueEndpoints::GetPricelist(Signed({{"countryID", "2"}}), context));
    EXPECT_EQ(british["item"][0]["name"], "Nordvik cabinet 40 cm, white");
    EXPECT_EQ(british["item"][0]["price"], 159);
}

TEST_F(CatalogueEndpointsTest, AKeptPriceListGoesOnlyToSignedRequestsAndBelongsToItsCatalogue) {
    // The first request lets the endpoint keep the reply, and the second must return the identical
    // text.
    const Reply first = CatalogueEndpoints::GetPricelist(Signed({{"countryID", "1"}}), context);
    ASSERT_TRUE(first.success);
    EXPECT_EQ(CatalogueEndpoints::GetPricelist(Signed({{"countryID", "1"}}), context).body,
              first.body);
    // Sent after the list has been kept, so a lookup that came before the token check would show
    // up here. The token is a correct digest, but of "y" and not of the tokenID "x".
    const Reply forged = CatalogueEndpoints::GetPricelist(
        FormFields{{"tokenID", "x"}, {"token", Md5Token("y")}, {"countryID", "1"}}, context);
    EXPECT_FALSE(forged.success);
    EXPECT_EQ(forged.body.find("item"), std::string::npos);

    // Reloaded data is served through a context of its own, with the new prices.
    KorvanServer::Catalogue reloaded = context.catalogue;
    // Raises each price by one in the copy only, so the second item goes from 1695 to 1696 and the
    // shared catalogue stays as it was.
    for (KorvanServer::PriceList& list : reloaded.priceLists) {
        for (KorvanServer::PriceEntry& entry : list.items) {
            entry.price += 1;
        }
    }
    KorvanServer::ServerContext fresh = Reloaded(reloaded);
    EXPECT_EQ(Body(CatalogueEndpoints::GetPricelist(Signed({{"countryID", "1"}}),
                                                    fresh))["item"][1]["price"],
              1696);
    // The first context is asked again last, to show that the reply made for the reloaded data did
    // not replace its own.
    EXPECT_EQ(Body(CatalogueEndpoints::GetPricelist(Signed({{"countryID", "1"}}),
                                                    context))["item"][1]["price"],
              1695);
}

// The version a stored quote is held against: a digest of exactly the entries a client prices
// from, and the day the list took effect. Both come with the kept reply, so they cost nothing.
TEST_F(CatalogueEndpointsTest, APriceListsVersionChangesWithItsEntriesOnly) {
    const Json danish =
        Body(CatalogueEndpoints::GetPricelist(Signed({{"countryID", "1"}}), context));
    const std::string digest = danish["digest"];
    EXPECT_EQ(digest.size(), 64u);
    // A day written as YYYY-MM-DD has ten characters.
    EXPECT_EQ(std::string(danish["date"]).size(), 10u) << danish["date"];
    EXPECT_NE(
        Body(CatalogueEndpoints::GetPricelist(Signed({{"countryID", "2"}}), context))["digest"],
        digest);

    // Each call starts from a new copy of the unedited catalogue, so edits do not add up and each
    // result can be compared with the first digest. The catalogue is declared before the context
    // that refers to it and is destroyed after it. The reply is returned as parsed JSON, which
    // needs neither of them.
    const auto reloaded = [this](const std::function<void(KorvanServer::PriceList&)>& edit) {
        KorvanServer::Catalogue catalogue = context.catalogue;
        edit(*std::find_if(catalogue.priceLists.begin(), catalogue.priceLists.end(),
                           [](const auto& list) { return list.countryID == 1; }));
        KorvanServer::ServerContext fresh = Reloaded(catalogue);
        return Body(CatalogueEndpoints::GetPricelist(Signed({{"countryID", "1"}}), fresh));
    };
    // A new date alone must reach the reply but leave the digest unchanged.
    const Json sameEntries =
        reloaded([](KorvanServer::PriceList& list) { list.date = "2027-01-01"; });
    EXPECT_EQ(sameEntries["digest"], digest);
    EXPECT_EQ(sameEntries["date"], "2027-01-01");
    // One changed price is enough for a new digest, and so is one entry fewer below. The edit
    // needs a list of at least four items.
    EXPECT_NE(reloaded([](KorvanServer::PriceList& list) { list.items[3].price += 1; })["digest"],
              digest);
    EXPECT_NE(reloaded([](KorvanServer::PriceList& list) { list.items.pop_back(); })["digest"],
              digest);
}

TEST_F(CatalogueEndpointsTest, BadRequestsAnswerAClearStatus) {
    // Holds a pointer to the endpoint with each form, so one loop can run refusals from different
    // endpoints. The cases cover values that are no whole number ("abc", "1.0"), a well-formed but
    // unknown country, missing fields, a wrong signature and a field of 5000 bytes where 4096 are
    // allowed.
    const struct {
        Reply (*handler)(const FormFields&, KorvanServer::ServerContext&);
        FormFields form;
        const char* status;
    } cases[] = {
        {&CatalogueEndpoints::GetPricelist, Signed({{"countryID", "abc"}}),
         "Malformed form field \"countryID\": expected a whole number, got \"abc\""},
        {&CatalogueEndpoints::GetPricelist, Signed({{"countryID", "1.0"}}),
         "Malformed form field \"countryID\": expected a whole number, got \"1.0\""},
        {&CatalogueEndpoints::GetPricelist, Signed({{"countryID", "7"}}),
         "No price list for countryID 7"},
        {&CatalogueEndpoints::GetPricelist, Signed({}), "Missing form field \"countryID\""},
        {&CatalogueEndpoints::GetDealer, FormFields{{"tokenID", "x"}, {"dealerEmail", ""}},
         "Missing form field \"token\""},
        {&CatalogueEndpoints::GetCountries, FormFields{{"token", Md5Token("x")}},
         "Missing form field \"tokenID\""},
        {&CatalogueEndpoints::GetLanguages, FormFields{{"tokenID", "x"}, {"token", Md5Token("y")}},
         "Invalid token: the request is not signed with this server's secret"},
        {&CatalogueEndpoints::GetSceneGallery, Signed({{"dealer", std::string(5000, 'd')}}),
         "Form field \"dealer\" is too long (5000 bytes; the limit is 4096)"},
    };
    // A refusal still travels with HTTP status 200, so a client has to read the success member.
    // Comparing the whole body also shows that nothing but success and status is sent.
    for (const auto& c : cases) {
        const Reply reply = c.handler(c.form, context);
        EXPECT_FALSE(reply.success) << c.status;
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.httpStatus, 200);
        EXPECT_EQ(Body(reply), Json({{"success", false}, {"status", c.status}}));
    }
}

}  // namespace
