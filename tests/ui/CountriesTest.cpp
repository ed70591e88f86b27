/*
 * Downloads a scripted country list and follows it into the text container's language and the
 * dealer's email. The pricelist's countryId selects the country, and a dealer given by the page
 * wins over the country's own. An unknown country or a missing pricelist does not make the
 * download fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "platform/net/ScriptedHttpClient.h"
#include "pricing/Pricelist.h"
#include "server/ClientTestSupport.h"
#include "server/Dealer.h"
#include "support/LogCapture.h"
#include "ui/Countries.h"

using namespace Dvar;
using namespace Pricing;
using namespace Server;
using namespace Ui;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two entries share ID 2 but differ in language and address, so a lookup that took the later one
// would show at once.
const std::string countryList = R"({"success":true,"country":[
    {"name":"Danmark","ID":1,"dealerMail":"","languageID":1,"showOnCountryList":true},
    {"name":"United Kingdom","ID":2,"dealerMail":"uk@dealer.example","languageID":2},
    {"name":"Twin","ID":2,"dealerMail":"twin@dealer.example","languageID":9}]})";

class CountriesTest : public ::testing::Test {
protected:
    CountriesTest() {
        countries.pricelist = &pricelist;
        countries.dealer = &dealer;
        DVar::SetContainer(&texts);
        // Neither this language nor the email below occurs in the country list, so a test can tell
        // a value left alone from one that was set.
        texts.languageID = 5;
        dealer.email = "before@example.com";
    }
    // The container is a member of the fixture, so the static pointer to it is withdrawn before it
    // is destroyed.
    ~CountriesTest() override { DVar::SetContainer(nullptr); }

    void Download() {
        countries.Download(
            clientWorld.World(), [](const std::string&) {}, [this] { ++successes; });
        // The scripted client keeps the request pending until it is completed here; the frame that
        // follows lets the reply take effect.
        client.FindPending("getCountries.aspx")->Complete(200, "OK", countryList);
        clientWorld.Frame();
    }

    // Must stay ahead of clientWorld, which is built from it and, being declared later, is
    // destroyed first.
    Engine::ScriptedHttpClient client;
    ClientTesting::ClientWorld clientWorld{client};
    Pricelist pricelist;
    Dealer dealer;
    DVarContainer texts;
    Countries countries;
    int successes = 0;
};

TEST_F(CountriesTest, TheFirstCountryWithAnIdAnswersBothLookups) {
    Download();
    // Capturing begins after the download, so the log holds nothing but what the lookups write.
    Testing::LogCapture log;
    EXPECT_EQ(countries.GetLanguageID(2), 2);
    EXPECT_EQ(countries.GetDealerEmail(2), "uk@dealer.example");
    EXPECT_THAT(log.Entries(), IsEmpty());
    EXPECT_EQ(countries.GetLanguageID(3), -1);
    EXPECT_EQ(countries.GetDealerEmail(3), "");
    EXPECT_THAT(log.Warnings(),
                ElementsAre("No country found with ID 3", "No country found with ID 3"));
}

TEST_F(CountriesTest, TheChosenCountryGivesTheLanguageAndDealerBeforeTheCallerHears) {
    pricelist.countryId = 2;
    int languageSeen = 0;
    // The language is read inside the success callback: 2 proves that it was set before the caller
    // was told, while 0 would mean the callback never ran.
    countries.Download(
        clientWorld.World(), [](const std::string&) {}, [&] { languageSeen = texts.languageID; });
    client.FindPending("getCountries.aspx")->Complete(200, "OK", countryList);
    clientWorld.Frame();
    EXPECT_EQ(languageSeen, 2);
    EXPECT_EQ(dealer.email, "uk@dealer.example");
}

TEST_F(CountriesTest, ThePagesDealerWinsOverTheCountrysDealer) {
    pricelist.countryId = 2;
    clientWorld.Session().pageIds.dealerID = "vamo-dk";
    Download();
    EXPECT_EQ(texts.languageID, 2);
    // The page's dealer ID is put into the email field as it stands, while the language still
    // comes from the country.
    EXPECT_EQ(dealer.email, "vamo-dk");
}

TEST_F(CountriesTest, AnUnknownCountryGivesNoLanguageAndTheDefaultDealer) {
    pricelist.countryId = 42;
    Testing::LogCapture log;
    Download();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(texts.languageID, -1);
    EXPECT_EQ(dealer.email, "");
    // The language and the dealer are looked up separately, so the missing ID is reported twice.
    EXPECT_THAT(log.Warnings(),
                ElementsAre("No country found with ID 42", "No country found with ID 42"));
}

TEST_F(CountriesTest, AMissingReferenceIsReportedAndTheDownloadStillSucceeds) {
    // With no pricelist there is no ID to look up, so the old values stay instead of giving way to
    // the not-found ones.
    countries.pricelist = nullptr;
    Testing::LogCapture log;
    Download();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(texts.languageID, 5);
    EXPECT_EQ(dealer.email, "before@example.com");
    EXPECT_THAT(log.Errors(),
                ElementsAre("Countries::Download(): the pricelist reference is empty, so the "
                            "chosen country is unknown; the language and dealer are left as they "
                            "were. Set \"pricelist\" in the asset"));
}

}  // namespace
