/*
 * Drives the start of the program through its loading screen: the requests it sends in order, the
 * country selector or series menu it ends in, and what the panel shows on failure, stall and
 * progress. A test prepares replies, calls Build, then lets Settle run frames, with or without a
 * frame count. A path erased from replies leaves its request pending, so a test can look at the
 * half-loaded state and later finish the request through client. Expectations read the request log
 * and the scene objects by path.
 */
#include "ui/LoadingScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"
#include "server/ServerDataDownloader.h"
#include "support/LogCapture.h"
#include "ui/CountrySelector.h"
#include "ui/DownloadProgressBar.h"
#include "ui/StartScreens.h"

using namespace Dvar;
using namespace Pricing;
using namespace Server;
using namespace Ui;

namespace {

using ::testing::ElementsAre;

// Compared as whole vectors, so the order of the requests is checked as well as their presence.
const std::vector<std::string> kFirstSet = {"getCountries.aspx", "getLanguages.aspx",
                                            "getDynamicVariables.aspx"};
// Sent once the country is known. Unlike the first set it asks for the dealer and the price list,
// and leaves out the languages.
const std::vector<std::string> kNormalSet = {"getCountries.aspx", "getDynamicVariables.aspx",
                                             "getDealer.aspx", "getPricelist.aspx"};

class LoadingScreenTest : public ::testing::Test, public Testing::StartScreens {
protected:
    [[nodiscard]] LoadingScreen& Loading() { return At<LoadingScreen>("start/loading"); }
    [[nodiscard]] CountrySelector& Selector() { return At<CountrySelector>("start/country"); }
    [[nodiscard]] WindowBase& SeriesMenu() { return At<WindowBase>("series_menu"); }
    [[nodiscard]] Engine::SceneObject& Custom() { return Object("start/loading/panel/custom"); }
    [[nodiscard]] std::string Status() {
        return At<Engine::Label>("start/loading/panel/status").GetText();
    }
};

TEST_F(LoadingScreenTest, AFirstStartAsksForTheCountryThenLoadsItsCatalogueWithoutARestart) {
    Build();
    // 5 is planted so that the 1 expected below must have been written by the loading run and
    // can't be a leftover.
    Get<Pricelist>("server/pricelist").countryId = 5;
    Settle();
    EXPECT_EQ(Requests(), kFirstSet);
    EXPECT_EQ(Get<Pricelist>("server/pricelist").countryId, 1);
    ASSERT_TRUE(Selector().IsOpen()) << "the first-start set opens the country selector";
    EXPECT_TRUE(Loading().IsShown()) << "behind it";

    // Selecting switches the language at once and requests its texts; the catalogue waits for the
    // confirmation.
    Selector().OnSelectCountry(2, 2, "United Kingdom");
    EXPECT_EQ(Get<DVarContainer>("server/texts").languageID, 2);
    EXPECT_EQ(Requests().back(), "getDynamicVariables.aspx") << "the texts switch language";
    // Counted after the text request, so that RequestsAfter sees just what the confirmation sets
    // off.
    const std::size_t before = Requests().size();
    Selector().OnConfirmCountry();
    Settle();
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(RequestsAfter(before), kNormalSet);
    EXPECT_EQ(Get<Pricelist>("server/pricelist").countryId, 2);
    EXPECT_EQ(Get<Dealer>("server/dealer").email, "uk@dealer.example")
        << "the country list chose the country's dealer";
    EXPECT_EQ(WindowBase::GetCurrent(), &SeriesMenu());
    EXPECT_TRUE(Loading().IsShown()) << "the loading panel stays behind the series menu";
}

TEST_F(LoadingScreenTest, AStoredCountryResetsTheDealerAndLoadsTheNormalSet) {
    Build(2);
    replies.erase("getCountries.aspx");  // holds the run at its first request
    // A value from an earlier session. With the run held before the country list arrives, an empty
    // email can come from the reset alone and not from a newly chosen dealer.
    Get<Dealer>("server/dealer").email = "someone@earlier.example";
    Settle(2);
    EXPECT_EQ(Get<Dealer>("server/dealer").email, "");
    EXPECT_EQ(Get<Pricelist>("server/pricelist").countryId, 2);
    EXPECT_THAT(Requests(), ElementsAre("getCountries.aspx"));

    // Answers the held request by hand; the rest of the set has prepared replies and runs through
    // in the next Settle.
    client.FindPending("getCountries.aspx")->Complete(200, "OK", Testing::kCountriesReply);
    Settle();
    EXPECT_EQ(Requests(), kNormalSet);
    EXPECT_FALSE(Selector().IsOpen());
    EXPECT_EQ(WindowBase::GetCurrent(), &SeriesMenu());
}

// One row of the start check: what the page names as dealer, what the server answers, and the
// requests, country and log line that must follow.
struct DealerCheckCase {
    const char* name;
    std::string pageDealer;
    // None: the dealer request fails.
    std::optional<std::string> dealerReply;
    std::vector<std::string> requests;
    int countryId;
    Engine::LogLevel level;
    // Null where the row expects no particular line.
    const char* log;
};

// The dealer's country decides the set that follows: with countryID 2 the normal set loads for
// country 2; with countryID 0, or when the request fails, the first set loads and the country ends
// as 1.
TEST_F(LoadingScreenTest, ADealerFromThePageLoadsThatDealerFirst) {
    const std::string brightwood =
        R"({"success":true,"name":"Brightwood","countryID":2,"series":[]})";
    const std::string noCountry = R"({"success":true,"name":"Anywhere","countryID":0})";
    std::vector<std::string> dealerThenNormal = {"getDealer.aspx"};
    // getDealer.aspx appears twice in this list: once for the check up front, and again as part of
    // the normal set.
    dealerThenNormal.insert(dealerThenNormal.end(), kNormalSet.begin(), kNormalSet.end());
    std::vector<std::string> dealerThenFirst = {"getDealer.aspx"};
    dealerThenFirst.insert(dealerThenFirst.end(), kFirstSet.begin(), kFirstSet.end());
    const DealerCheckCase cases[] = {
        {"no dealer", "", brightwood, kFirstSet, 1, Engine::LogLevel::Message,
         "No dealer. Continuing load as normal"},
        {"a dealer with a country", "brightwood-uk", brightwood, dealerThenNormal, 2,
         Engine::LogLevel::Message, nullptr},
        {"a dealer without a country", "anywhere", noCountry, dealerThenFirst, 1,
         Engine::LogLevel::Message, nullptr},
        {"a failed dealer", "nobody", std::nullopt, dealerThenFirst, 1, Engine::LogLevel::Warning,
         "Dealer failed download."},
    };
    for (const DealerCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set of screens for each row, separate from the fixture's own, so that requests and
        // country start afresh.
        Testing::StartScreens screens;
        // Has to be set before Build and Settle, as the run reads it when it decides on its first
        // request.
        screens.world.Session().pageIds.dealerID = c.pageDealer;
        if (c.dealerReply) {
            screens.replies["getDealer.aspx"] = *c.dealerReply;
        } else {
            // The failure is a well-formed reply with success false, not a broken connection.
            screens.replies["getDealer.aspx"] = R"({"success":false,"status":"Unknown dealer"})";
        }
        // Created before Build so that lines logged during the start are caught.
        Testing::LogCapture log;
        screens.Build();
        screens.Settle();
        EXPECT_EQ(screens.Requests(), c.requests);
        EXPECT_EQ(screens.Get<Pricelist>("server/pricelist").countryId, c.countryId);
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.level, c.log));
        }
        // Checked in all four rows: the message must appear without a page dealer and must be
        // absent with one.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Message, "No dealer. Continuing load as normal"),
                  c.pageDealer.empty());
        if (!c.pageDealer.empty()) {
            EXPECT_EQ(screens.Get<Dealer>("server/dealer").email, c.pageDealer)
                << "the page's dealer, also after the country list";
        }
    }
}

TEST_F(LoadingScreenTest, AFailedDownloadShowsTheReasonAndARetryThatStartsAgain) {
    // The second of the three requests fails, so the run breaks off after the countries have
    // already arrived.
    replies["getLanguages.aspx"] = R"({"success":false,"status":"Languages are down"})";
    Build();
    Settle();
    EXPECT_EQ(Status(), "The catalogue could not be loaded");
    EXPECT_EQ(At<Engine::Label>("start/loading/panel/detail").GetText(), "Languages are down");
    EXPECT_TRUE(Object("start/loading/panel/detail").IsActiveSelf());
    // The detail text and the progress bar are checked as a pair: on failure one is shown and the
    // other hidden.
    EXPECT_FALSE(Object("start/loading/panel/progress").IsActiveSelf());
    ASSERT_TRUE(Custom().IsActiveSelf()) << "the retry button";
    EXPECT_EQ(At<Engine::Label>("start/loading/panel/custom/label").GetText(), "Try again");
    EXPECT_FALSE(Selector().IsOpen());

    // Put right before the click, as the retry sends its requests anew. An empty language list
    // still counts as success.
    replies["getLanguages.aspx"] = R"({"success":true,"language":[]})";
    const std::size_t before = Requests().size();
    ASSERT_TRUE(At<Engine::Button>("start/loading/panel/custom").Click());
    // Looked at before Settle, so the click itself must hide the button and reset the status,
    // without waiting for a frame.
    EXPECT_FALSE(Custom().IsActiveSelf());
    EXPECT_EQ(Status(), "Loading the catalogue");
    Settle();
    // The retry repeats the whole first set, including getCountries.aspx, which had succeeded the
    // first time.
    EXPECT_EQ(RequestsAfter(before), kFirstSet);
    EXPECT_TRUE(Selector().IsOpen());
}

TEST_F(LoadingScreenTest, TheRoomIsNotDrawnWhileTheLoadingScreenCoversIt) {
    Engine::Camera& room = world.World().CreateObject("Room camera").AddComponent<Engine::Camera>();
    room.isMain = true;
    // A mask with a gap in it: restoring "all layers" or a single layer instead of the saved value
    // would fail the comparison.
    room.cullingMask = 0b1011;
    Build();
    Settle(2);
    EXPECT_EQ(room.cullingMask, 0);
    Loading().SetPanelAlpha(0.5f);
    Settle(1);
    EXPECT_EQ(room.cullingMask, 0b1011) << "a fading screen shows the room through it";
    // Covering the room a second time checks that hiding and restoring can be repeated without
    // losing the saved mask.
    Loading().SetPanelAlpha(1);
    Settle(1);
    EXPECT_EQ(room.cullingMask, 0);
    Loading().SetPanelAlpha(0);
    Settle(1);
    EXPECT_EQ(room.cullingMask, 0b1011);
}

TEST_F(LoadingScreenTest, TheStatusFollowsTheTextsWhenTheyArrive) {
    replies["getDynamicVariables.aspx"] =
        R"({"success":true,"variables":[{"key":"LOADING_CATALOGUE","value":"Henter kataloget"},)"
        R"({"key":"LOADING_RETRY","value":"Prøv igen"}]})";
    // Holds the run before the texts are requested, so that the fallback wording can be seen.
    replies.erase("getCountries.aspx");
    Build();
    Settle(2);
    EXPECT_EQ(Status(), "Loading the catalogue") << "before the texts, the fallback";
    client.FindPending("getCountries.aspx")->Complete(200, "OK", Testing::kCountriesReply);
    Settle();
    EXPECT_EQ(Status(), "Henter kataloget");

    // Called directly, without a failing request: the button's label must now come from the loaded
    // texts and not from the fallback "Try again".
    Loading().ShowDownloadError("Server down");
    EXPECT_EQ(At<Engine::Label>("start/loading/panel/custom/label").GetText(), "Prøv igen");
}

TEST_F(LoadingScreenTest, TheProgressBarFillsWithTheSetsProgress) {
    // Keeps the second request waiting, so the bar stands still after the first.
    replies.erase("getLanguages.aspx");
    Build();
    Settle();
    const Engine::Widget& fill = At<Engine::Widget>("start/loading/panel/progress/fill");
    const float track = At<Engine::Widget>("start/loading/panel/progress").width;
    // The first of three objects is in: a third of the track.
    EXPECT_FLOAT_EQ(fill.width, track / 3);
    // A partly loaded object counts by its fraction: one finished plus 0.3 of the next gives 1.3
    // of 3, about 43% of the track.
    client.FindPending("getLanguages.aspx")->ReportProgress(0.3);
    Settle(1);
    EXPECT_FLOAT_EQ(fill.width, track * 1.3f / 3);
    // A thousandth of the track is under 8 for any track narrower than 8000, so the width seen
    // here is the minimum.
    Loading().progressBar->SetValue(0.001f);
    EXPECT_FLOAT_EQ(fill.width, 8) << "a started bar is at least a round dot";
    // Zero is exempt from the minimum width: the fill is switched off instead of shrinking to the
    // dot.
    Loading().progressBar->SetValue(0);
    EXPECT_FALSE(fill.IsEnabled());
}

TEST_F(LoadingScreenTest, AServerThatDoesNotAnswerIsGivenUpWithTheRetry) {
    replies.erase("getCountries.aspx");
    Build();
    // Shortened so that the test needn't wait long; the limit also appears in the detail text
    // below.
    Loading().stallSeconds = 0.05f;
    Settle(2);
    EXPECT_FALSE(Custom().IsActiveSelf()) << "still waiting";
    // Frames go on meanwhile, each with the waiting request's unchanged progress.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    // 100 ms is twice the limit of 0.05 seconds. The short sleep lets real time pass between
    // frames.
    while (std::chrono::steady_clock::now() < until) {
        Settle(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Status(), "The catalogue could not be loaded");
    EXPECT_EQ(At<Engine::Label>("start/loading/panel/detail").GetText(),
              "No answer from the server within 0.05 seconds");
    ASSERT_TRUE(Custom().IsActiveSelf());

    // The late reply of the given-up run changes nothing; the retry's run goes on.
    client.FindPending("getCountries.aspx")->Complete(200, "OK", Testing::kCountriesReply);
    // Frames in which a reply wrongly taken up would have the chance to carry the old run on.
    Settle(2);
    EXPECT_FALSE(Selector().IsOpen());
    replies["getCountries.aspx"] = Testing::kCountriesReply;
    // Back to a generous limit, so that a slow machine doesn't make the retry stall too.
    Loading().stallSeconds = 20;
    At<Engine::Button>("start/loading/panel/custom").Click();
    Settle();
    EXPECT_TRUE(Selector().IsOpen());
    EXPECT_EQ(Requests().front(), "getCountries.aspx");
}

TEST_F(LoadingScreenTest, TheCustomButtonRunsItsHandlerThenHidesItself) {
    Build();
    Settle(1);
    EXPECT_FALSE(Custom().IsActiveSelf()) << "hidden until it is set";
    std::vector<std::string> runs;
    // The handler notes whether the button is still active while it runs, which fixes the order:
    // handler first, hiding afterwards.
    Loading().SetCustomButton("Continue", [&] {
        runs.push_back(Custom().IsActiveSelf() ? "shown while running" : "hidden while running");
    });
    EXPECT_TRUE(Custom().IsActiveSelf());
    EXPECT_EQ(At<Engine::Label>("start/loading/panel/custom/label").GetText(), "Continue");
    At<Engine::Button>("start/loading/panel/custom").Click();
    EXPECT_THAT(runs, ElementsAre("shown while running"));
    EXPECT_FALSE(Custom().IsActiveSelf());

    // A handler that sets a new button (a retry failing at once) keeps the new one.
    Loading().SetCustomButton("First", [&] { Loading().SetCustomButton("Second", nullptr); });
    At<Engine::Button>("start/loading/panel/custom").Click();
    EXPECT_TRUE(Custom().IsActiveSelf());
    EXPECT_EQ(At<Engine::Label>("start/loading/panel/custom/label").GetText(), "Second");
}

}  // namespace
