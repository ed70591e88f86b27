/*
 * Checks how a dealer record is downloaded, how its pictures follow, and how series and identities
 * are looked up. The fixture leaves the record request pending and answers picture requests at
 * once, so Download can supply any reply and then run frames until the success handler has been
 * called. The remaining tests need no world: they work on the registered Dealer instance and on
 * the current series, both of which are static state that outlives a single call, so each test
 * sets up or resets what it relies on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codec/Image.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/render/Texture.h"
#include "platform/settings/Settings.h"
#include "server/ClientTestSupport.h"
#include "server/Dealer.h"
#include "support/LogCapture.h"

using namespace Server;

namespace {

using Engine::HttpTransfer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a reply whose content serves several tests: FINISH_BLUE appears twice to show that
// duplicates collapse, and the product "shared" is in both series to show which one a lookup
// prefers. The addresses are pasted in unescaped, so they must not contain quotes or backslashes.
std::string DealerReply(const std::string& splash, const std::string& logo) {
    return R"({"success":true,"name":"Nordisk","splashImageUrl":")" + splash + R"(","logoUrl":")" +
           logo + R"(","materialExcludes":["FINISH_BLUE","FINISH_BLUE","X"],
        "series":[
          {"serieID":12,"key":"SERIENAVN_NORDVIK","categories":[
            {"key":"CAT_SHELVES","products":[{"key":"shelf_80"},{"key":"shared"}]}]},
          {"serieID":13,"key":"SERIENAVN_LUNDE","categories":[
            {"key":"CAT_TABLES","products":[{"key":"table_60"}]},
            {"key":"CAT_MORE","products":[{"key":"shared"}]}]}]})";
}

class DealerTest : public ::testing::Test {
protected:
    DealerTest() {
        // Pictures answer by address: 404 for "missing", a 3 x 2 PNG for anything else.
        client.SetResponder([](HttpTransfer& transfer) {
            const std::string& url = transfer.GetRequest().url;
            if (url.find(".png") == std::string::npos) {
                // Returning without completing leaves the transfer pending, which is what lets
                // Download find the getDealer.aspx request and answer it by hand.
                return;
            }
            if (url.find("missing") != std::string::npos) {
                transfer.Complete(404, "Not Found", "");
            } else {
                transfer.Complete(200, "OK", Engine::Image(3, 2, 4).EncodePng());
            }
        });
    }

    // Downloads the dealer with `reply` and runs frames until its success handler ran.
    void Download(const std::string& reply) {
        // The failure handler is empty, so a failed download shows up here only as the time-out of
        // RunUntil.
        dealer.Download(
            clientWorld.World(), [](const std::string&) {}, [this] { ++successes; });
        client.FindPending("getDealer.aspx")->Complete(200, "OK", reply);
        // Counting from the current value lets a test call Download more than once. Reading it
        // after Complete works because the handlers run in a later frame, not inside Complete.
        const int before = successes;
        ASSERT_TRUE(clientWorld.RunUntil([&] { return successes > before; },
                                         std::chrono::milliseconds(2000)));
    }

    [[nodiscard]] std::vector<std::string> PictureRequests() const {
        std::vector<std::string> urls;
        for (const std::string& url : client.GetSentUrls()) {
            if (url.find(".png") != std::string::npos) {
                urls.push_back(url);
            }
        }
        return urls;
    }

    // Order matters: members are destroyed in reverse, so the client outlives the world that has
    // it installed, and the dealer goes before both.
    Engine::ScriptedHttpClient client;
    ClientTesting::ClientWorld clientWorld{client};
    Dealer dealer;
    int successes = 0;
};

TEST_F(DealerTest, FetchesTheSplashPictureBeforeTheLogo) {
    Download(DealerReply("http://p/splash.png", "http://p/logo.png"));
    EXPECT_THAT(PictureRequests(), ElementsAre("http://p/splash.png", "http://p/logo.png"));
    ASSERT_TRUE(dealer.data->splashImage);
    ASSERT_TRUE(dealer.data->logo);
    EXPECT_EQ(dealer.data->logo->GetWidth(), 3);
    // Both picture steps are done by the time the success handler runs, so the counter stands at
    // 2.
    EXPECT_EQ(dealer.data->downloadProgess, 2);
    EXPECT_EQ(successes, 1);

    // Every new record starts its picture steps again.
    Download(DealerReply("http://p/splash.png", "http://p/logo.png"));
    // Two requests from the first download and two from the second; pictures of the same address
    // are not reused.
    EXPECT_EQ(PictureRequests().size(), 4u);
}

// An empty address skips its picture step without a request, and the download still reports
// success once.
TEST_F(DealerTest, ARecordWithoutPictureAddressesRequestsNoPicture) {
    Download(DealerReply("", ""));
    EXPECT_THAT(PictureRequests(), IsEmpty());
    EXPECT_FALSE(dealer.data->logo);
    EXPECT_EQ(successes, 1);
}

TEST_F(DealerTest, AFailingSplashPictureIsSkippedWithAWarning) {
    Testing::LogCapture log;
    Download(DealerReply("http://p/missing.png", "http://p/logo.png"));
    // The list must match exactly: the 404 gives one warning and the logo that follows gives none.
    EXPECT_THAT(log.Warnings(), ElementsAre("HTTP 404 Not Found"));
    EXPECT_FALSE(dealer.data->splashImage);
    EXPECT_TRUE(dealer.data->logo);
    // Extra frames would expose a second call of the success handler after the skipped picture.
    clientWorld.Frames(3);
    EXPECT_EQ(successes, 1);
}

// Starts a second download while the first still waits for its splash picture, then lets the old
// picture arrive last. The late picture must not end up in the newer record.
TEST_F(DealerTest, APictureOfAReplacedRecordIsNotStoredInItsSuccessor) {
    // Removes the fixture's automatic answers, so the old picture stays pending until the test
    // completes it.
    client.SetResponder({});
    int older = 0;
    int newer = 0;
    dealer.Download(
        clientWorld.World(), [](const std::string&) {}, [&older] { ++older; });
    client.FindPending("getDealer.aspx")->Complete(200, "OK", DealerReply("http://p/old.png", ""));
    // This frame handles the record's reply and sends the picture request that the next line looks
    // for.
    clientWorld.Frame();
    HttpTransfer* oldSplash = client.FindPending("old.png");
    ASSERT_NE(oldSplash, nullptr);

    dealer.Download(
        clientWorld.World(), [](const std::string&) {}, [&newer] { ++newer; });
    client.FindPending("getDealer.aspx")->Complete(200, "OK", DealerReply("", ""));
    // The second record has no pictures, so a single frame finishes it while the old splash is
    // still open.
    clientWorld.Frame();
    EXPECT_EQ(newer, 1);
    oldSplash->Complete(200, "OK", Engine::Image(3, 2, 4).EncodePng());
    clientWorld.Frame();
    // The replaced download still runs to its end and reports success to its own handler; only its
    // picture is kept out of the current record.
    EXPECT_EQ(older, 1);
    EXPECT_FALSE(dealer.data->splashImage);
    EXPECT_EQ(dealer.data->splashImageUrl, "");
}

TEST_F(DealerTest, FindsSeriesByIdAndByProductInReplyOrder) {
    Download(DealerReply("", ""));
    ASSERT_EQ(dealer.data->series.size(), 2u);
    // Comparing addresses shows that the lookup returns the element inside the record, not a copy.
    EXPECT_EQ(dealer.GetSeriesByID(13), &dealer.data->series[1]);
    EXPECT_EQ(dealer.GetSeriesByID(99), nullptr);
    // Series 12 and 13 both hold "shared"; the first in reply order wins. The key with a capital S
    // below finds nothing, since product keys are case-sensitive.
    EXPECT_EQ(dealer.GetSeriesByProductKey("shared"), &dealer.data->series[0]);
    EXPECT_EQ(dealer.GetSeriesByProductKey("table_60"), &dealer.data->series[1]);
    EXPECT_EQ(dealer.GetSeriesByProductKey("Shared"), nullptr);
    EXPECT_EQ(dealer.data->MaterialExcludes(), (std::set<std::string>{"FINISH_BLUE", "X"}));
}

TEST(DealerInstance, EnablingRegistersTheDealerAndClearsItsIdentity) {
    Testing::LogCapture log;
    Dealer dealer;
    // Set before Enable to show that an address left from earlier use does not survive it.
    dealer.email = "left@over.example";
    dealer.Enable({"vamo-dk", "dev@korvan.example"});
    EXPECT_EQ(Dealer::GetInstance(), &dealer);
    EXPECT_EQ(dealer.email, "");
    EXPECT_THAT(log.Messages(), ElementsAre("<color=lightblue>Dealer initialized</color>"));
}

TEST(DealerInstance, IsVamoForTheRetailerInAnyCaseAndTheDeveloperExactly) {
    Engine::Settings settings;
    settings.retailerDealerId = "vamo-dk";
    settings.developerTestIdentity = "dev@korvan.example";
    Dealer dealer;
    dealer.Enable(DealerIdentities::FromSettings(settings));
    // Case is ignored only for the retailer id. Blanks are not trimmed, so "vamo-dk " fails, and
    // the developer identity must match letter for letter.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"vamo-dk", true},
        {"VAMO-DK", true},
        {"Vamo-Dk", true},
        {"vamo-dk ", false},
        {" vamo-dk", false},
        {"", false},
        {"dev@korvan.example", true},
        {"Dev@korvan.example", false},
        {"someone@else.example", false},
    };
    for (const auto& [identity, expected] : cases) {
        dealer.email = identity;
        EXPECT_EQ(Dealer::IsVAMO(), expected) << "\"" << identity << "\"";
    }
    // A deployment without a developer identity or a retailer makes no empty identity special.
    settings.developerTestIdentity = "";
    // Enable also clears the email, so this compares an empty email with an empty developer
    // identity, which must not count as a match.
    dealer.Enable(DealerIdentities::FromSettings(settings));
    EXPECT_FALSE(Dealer::IsVAMO());
    settings.retailerDealerId = "";
    dealer.Enable(DealerIdentities::FromSettings(settings));
    EXPECT_FALSE(Dealer::IsVAMO());
    dealer.email = "vamo-dk";
    EXPECT_FALSE(Dealer::IsVAMO()) << "the id is the deployment's, not built in";
}

// Needs no dealer to be registered, so those of earlier tests must be gone once their scope ends.
// GetInstance and IsVAMO each log the message, hence two entries.
TEST(DealerInstance, WithoutADealerNothingIsVamo) {
    Testing::LogCapture log;
    EXPECT_EQ(Dealer::GetInstance(), nullptr);
    EXPECT_FALSE(Dealer::IsVAMO());
    EXPECT_THAT(log.Messages(), ElementsAre("Dealer hasn't been initialized yet",
                                            "Dealer hasn't been initialized yet"));
}

TEST(DealerSeries, ChangingTheCurrentSeriesNotifiesOnlyOnChange) {
    // The current series is static, so it is reset before the listener is added; otherwise a
    // series left by another test could change the counts.
    DealerData::Series::SetCurrent(nullptr);
    int changes = 0;
    const int listener = DealerData::Series::onChanged.AddListener([&changes] { ++changes; });
    DealerData::Series nordvik;
    nordvik.serieID = 12;
    nordvik.key = "SERIENAVN_NORDVIK";
    DealerData::Series lunde = nordvik;
    lunde.serieID = 13;
    lunde.key = "SERIENAVN_LUNDE";

    Testing::LogCapture log;
    nordvik.Set();
    EXPECT_EQ(changes, 1);
    DealerData::Series::SetCurrent(&nordvik);
    EXPECT_EQ(changes, 1);
    // A copy at another address with the same id and key is not a change, so series are compared
    // by content and not by pointer.
    const DealerData::Series sameAgain = nordvik;
    DealerData::Series::SetCurrent(&sameAgain);
    EXPECT_EQ(changes, 1);
    lunde.Set();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(DealerData::Series::GetCurrent()->serieID, 13);
    // Two messages for three calls with a nordvik value and one with lunde: setting an equal
    // series neither notifies nor logs.
    EXPECT_THAT(log.Messages(), ElementsAre("Set current series: SERIENAVN_NORDVIK, 12",
                                            "Set current series: SERIENAVN_LUNDE, 13"));
    // Clearing counts as a change too, and it leaves none of this test's series current.
    DealerData::Series::SetCurrent(nullptr);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(DealerData::Series::GetCurrent(), nullptr);
    // The listener refers to the local `changes`, so it must be removed before the test returns.
    DealerData::Series::onChanged.RemoveListener(listener);
}

}  // namespace
