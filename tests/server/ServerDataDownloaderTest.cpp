/*
 * Drives a ServerDataDownloader through whole runs and checks which requests go out, in what
 * order, and what it raises and logs. Most tests use a scripted client: the fixture builds a
 * downloader over up to four small objects, the test calls Download, and each Answer completes one
 * pending request and then runs a frame so the reply is seen. Listeners write successes, errors
 * and progress into fixture members that the tests compare at the end. The last test runs the real
 * data objects against a server process, where list order matters because earlier replies set up
 * later requests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/ScriptedHttpClient.h"
#include "pricing/Pricelist.h"
#include "server/ClientTestSupport.h"
#include "server/Dealer.h"
#include "server/Gallery.h"
#include "server/ServerDataDownloader.h"
#include "support/LogCapture.h"
#include "ui/Countries.h"

using namespace Dvar;
using namespace Pricing;
using namespace Server;
using namespace Ui;

namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;

// The record has no fields to read, so a reply holding nothing but the success flag is enough to
// complete a NamedObject.
struct Empty {
    void VisitFields(Engine::FieldVisitor&) {}
};

// A server data object with an endpoint of its own name, so the test can tell requests apart.
class NamedObject final : public ServerDataObjectOf<Empty> {
    KORVAN_OBJECT(NamedObject, ServerDataObjectOf<Empty>)
public:
    explicit NamedObject(std::string name_ = "x") : name(std::move(name_)) {}
    // The name becomes the last part of the address, which is what Answer searches for and what
    // Sent cuts out again.
    [[nodiscard]] std::string Url(const ServerSession& session) const override {
        return session.EndpointUrl(name);
    }
    [[nodiscard]] Ostrum::ServerUtilities::WWWFormPlus GetWWWForm(const ServerSession&) override {
        return {};
    }
    std::string name;
};

const std::string succeeded = R"({"success":true})";
// The status text is what reaches onError, so tests with this reply expect the error "nope"; the
// whole body appears again in the logged warning.
const std::string refused = R"({"success":false,"status":"nope"})";
const std::string finishedWell = "<color=lightblue>Downloads finished without errors</color>";

class ServerDataDownloaderTest : public ::testing::Test {
protected:
    ServerDataDownloaderTest() {
        // Four objects is the upper limit for MakeDownloader's count, since it indexes this vector
        // directly. Each sits behind a unique_ptr, so its address stays fixed while the vector
        // grows.
        for (const char* name : {"a", "b", "c", "d"}) {
            objects.push_back(std::make_unique<NamedObject>(name));
        }
    }

    // A downloader over the first `count` objects that records everything it raises.
    ServerDataDownloader& MakeDownloader(std::size_t count, bool simultaneous, bool stopOnError) {
        Engine::SceneObject& object = clientWorld.World().CreateObject("Downloader");
        ServerDataDownloader& downloader = object.AddComponent<ServerDataDownloader>();
        // Answer runs frames, and with this left on the component would start a run by itself on
        // the first one. Tests therefore start runs with Download, and the start-up test turns it
        // back on.
        downloader.downloadOnStart = false;
        downloader.downloadSimultaneusly = simultaneous;
        downloader.stopOnError = stopOnError;
        for (std::size_t i = 0; i < count; ++i) {
            downloader.serverDataObjects.emplace_back(objects[i].get());
        }
        // The listeners write to members of the fixture, not to anything per downloader, so a test
        // that makes two downloaders or runs one twice sees the counts add up unless it resets
        // them.
        downloader.onSuccess.AddListener([this] { ++successes; });
        downloader.onError.AddListener([this](std::string text) { errors.push_back(text); });
        downloader.onProgress.AddListener([this](float value) { progress.push_back(value); });
        return downloader;
    }

    // Answers the pending request of `name` and runs the frame in which the reply is seen.
    void Answer(const std::string& name, const std::string& body) {
        Engine::HttpTransfer* pending = client.FindPending("/" + name);
        // A failed ASSERT leaves only this helper, not the calling test; it keeps the null
        // transfer from being used on the next line.
        ASSERT_NE(pending, nullptr) << name << " was not requested";
        pending->Complete(200, "OK", body);
        clientWorld.Frame();
    }

    // Lists requests in the order they were sent, answered ones included, so an object requested
    // in two runs appears twice.
    [[nodiscard]] std::vector<std::string> Sent() const {
        std::vector<std::string> names;
        for (const std::string& url : client.GetSentUrls()) {
            // Keeps what follows the last slash: an address ending in "/a" gives "a". Without a
            // slash, rfind returns npos, and adding one wraps to 0, which keeps the whole text.
            names.push_back(url.substr(url.rfind('/') + 1));
        }
        return names;
    }

    Engine::ScriptedHttpClient client;
    // Declared after client because it is constructed with a reference to it; members are
    // destroyed in reverse order, so the client also outlives the world.
    ClientTesting::ClientWorld clientWorld{client};
    std::vector<std::unique_ptr<NamedObject>> objects;
    int successes = 0;
    std::vector<std::string> errors;
    std::vector<float> progress;
};

TEST_F(ServerDataDownloaderTest, OneByOneRequestsEachObjectAfterThePreviousAndClimbsToOne) {
    Testing::LogCapture log;
    ServerDataDownloader& downloader = MakeDownloader(4, false, true);
    downloader.Download();
    // A second call during a run must neither restart it nor send another request, which is why
    // only one "a" has been sent.
    downloader.Download();
    EXPECT_THAT(Sent(), ElementsAre("a"));
    EXPECT_TRUE(downloader.IsBusy());

    Answer("a", succeeded);
    EXPECT_THAT(Sent(), ElementsAre("a", "b"));
    // The index counts from zero and names the object now in flight, so it is 1 while "b" is
    // pending.
    EXPECT_EQ(downloader.GetCurrentDownloadIndex(), 1);
    Answer("b", succeeded);
    client.FindPending("/c")->ReportProgress(0.5);
    clientWorld.Frame();
    // Overall progress is the mean over the list: two finished objects and one half done out of
    // four give (1 + 1 + 0.5 + 0) / 4 = 0.625.
    EXPECT_THAT(progress.back(), FloatEq(0.625f));
    EXPECT_THAT(downloader.GetProgressOf(objects[2].get()), FloatEq(0.5f));
    Answer("c", succeeded);
    Answer("d", succeeded);

    EXPECT_THAT(Sent(), ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(progress.back(), FloatEq(1.0f));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(successes, 1);
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_FALSE(downloader.IsBusy());
    EXPECT_FALSE(downloader.HasError());
    EXPECT_THAT(log.Messages(), ElementsAre(finishedWell));
    for (const auto& object : objects) {
        EXPECT_TRUE(object->IsDownloaded());
    }
}

TEST_F(ServerDataDownloaderTest, AStoppedRunReportsNothingMoreAndTheNextStartsOver) {
    Testing::LogCapture log;
    ServerDataDownloader& downloader = MakeDownloader(2, false, true);
    downloader.Download();
    // Stopping ends the run but leaves the request for "a" pending, so it can still be answered
    // below.
    downloader.Stop();
    EXPECT_FALSE(downloader.IsBusy());
    Answer("a", succeeded);
    EXPECT_THAT(Sent(), ElementsAre("a")) << "the stopped run goes no further";
    EXPECT_TRUE(objects[0]->IsDownloaded()) << "the reply still updates its object";

    downloader.Download();
    Answer("a", succeeded);
    Answer("b", succeeded);
    EXPECT_THAT(Sent(), ElementsAre("a", "a", "b"));
    EXPECT_EQ(successes, 1);
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_THAT(log.Messages(), ElementsAre(finishedWell));
}

TEST_F(ServerDataDownloaderTest, OneByOneStopsAtTheFirstFailureWhenAsked) {
    Testing::LogCapture log;
    ServerDataDownloader& downloader = MakeDownloader(3, false, true);
    downloader.Download();
    Answer("a", succeeded);
    Answer("b", refused);
    // Extra frames give a wrongly continued run the chance to request "c" before the check.
    clientWorld.Frames(3);
    EXPECT_THAT(Sent(), ElementsAre("a", "b"));
    EXPECT_THAT(errors, ElementsAre("nope"));
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(downloader.IsBusy());
    EXPECT_TRUE(downloader.HasError());
    // When a run is cut short, neither closing line is logged; the only warning is the one for the
    // failed request itself.
    EXPECT_THAT(log.Messages(), IsEmpty());
    EXPECT_THAT(log.Warnings(), ElementsAre("Request error: nope\n" + refused));

    // A new run starts over from the first object.
    downloader.Download();
    EXPECT_THAT(Sent(), ElementsAre("a", "b", "a"));
    // The error flag outlives the failed run and is cleared when the next one starts, before any
    // reply arrives.
    EXPECT_FALSE(downloader.HasError());
}

TEST_F(ServerDataDownloaderTest, OneByOneTriesEveryObjectWhenNotStoppingOnErrors) {
    Testing::LogCapture log;
    ServerDataDownloader& downloader = MakeDownloader(3, false, false);
    downloader.Download();
    Answer("a", succeeded);
    Answer("b", refused);
    Answer("c", succeeded);
    EXPECT_THAT(Sent(), ElementsAre("a", "b", "c"));
    EXPECT_THAT(errors, ElementsAre("nope"));
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(downloader.IsBusy());
    // A run that carries on past a failure logs a closing warning as well, and raises no success
    // even though the last object succeeded.
    EXPECT_THAT(log.Warnings(),
                ElementsAre("Request error: nope\n" + refused, "Download finished with errors"));
    EXPECT_TRUE(objects[2]->IsDownloaded());
}

TEST_F(ServerDataDownloaderTest, SimultaneousRunsEndAfterTheLastReplyInAnyOrder) {
    Testing::LogCapture log;
    ServerDataDownloader& downloader = MakeDownloader(3, true, false);
    downloader.Download();
    EXPECT_THAT(Sent(), ElementsAre("a", "b", "c"));
    Answer("c", succeeded);
    Answer("b", refused);
    // Two of three replies are in, one of them a failure, and the run still waits for "a".
    EXPECT_TRUE(downloader.IsBusy());
    Answer("a", succeeded);
    EXPECT_FALSE(downloader.IsBusy());
    EXPECT_THAT(errors, ElementsAre("nope"));
    EXPECT_EQ(successes, 0);
    EXPECT_THAT(log.Warnings().back(), "Download finished with errors");
    // A failed object counts as finished here, so progress reaches 1 even though "b" was refused.
    EXPECT_THAT(progress.back(), FloatEq(1.0f));

    errors.clear();
    downloader.Download();
    Answer("b", succeeded);
    Answer("a", succeeded);
    Answer("c", succeeded);
    EXPECT_EQ(successes, 1);
    // The first run logged only warnings, so the single message belongs to the second, clean run.
    EXPECT_THAT(log.Messages(), ElementsAre(finishedWell));
}

TEST_F(ServerDataDownloaderTest, ASimultaneousRunStoppedByAFailureReportsNothingMore) {
    Testing::LogCapture log;
    ServerDataDownloader& downloader = MakeDownloader(3, true, true);
    downloader.Download();
    Answer("b", refused);
    EXPECT_FALSE(downloader.IsBusy());
    // Taken after the failure has ended the run, so any later growth would be progress raised by a
    // stopped run.
    const std::size_t progressSoFar = progress.size();
    Answer("a", succeeded);
    Answer("c", succeeded);
    EXPECT_EQ(progress.size(), progressSoFar);
    EXPECT_THAT(errors, ElementsAre("nope"));
    EXPECT_EQ(successes, 0);
    EXPECT_THAT(log.Messages(), IsEmpty());
    // The downloads still in flight completed and updated their objects.
    EXPECT_TRUE(objects[0]->IsDownloaded());
    EXPECT_TRUE(objects[2]->IsDownloaded());
}

TEST_F(ServerDataDownloaderTest, AnEmptyListFinishesAtOnceInBothModes) {
    for (const bool simultaneous : {false, true}) {
        Testing::LogCapture log;
        // The counter belongs to the fixture and must be reset for each mode, while the log
        // capture is new in each pass.
        successes = 0;
        ServerDataDownloader& downloader = MakeDownloader(0, simultaneous, true);
        downloader.Download();
        EXPECT_EQ(successes, 1) << simultaneous;
        EXPECT_FALSE(downloader.IsBusy());
        EXPECT_THAT(log.Messages(), ElementsAre(finishedWell));
        // With nothing to download no progress value is raised at all, not even a final 1.
        EXPECT_THAT(progress, IsEmpty());
    }
}

TEST_F(ServerDataDownloaderTest, AnEmptyEntryIsAFailureOfItsOwn) {
    ServerDataDownloader& downloader = MakeDownloader(2, false, false);
    // The list becomes "a", null, "b". Since the run does not stop on errors, "b" must still be
    // requested after the null entry is reported with its index, 1.
    downloader.serverDataObjects.insert(downloader.serverDataObjects.begin() + 1, nullptr);
    downloader.Download();
    Answer("a", succeeded);
    Answer("b", succeeded);
    EXPECT_THAT(errors, ElementsAre("serverDataObjects[1] is empty; set every entry of the list"));
    EXPECT_FALSE(downloader.IsBusy());
}

TEST_F(ServerDataDownloaderTest, DownloadsOnTheFirstFrameAndBecomesTheInstance) {
    ServerDataDownloader& downloader = MakeDownloader(1, false, true);
    // The component is already the instance before any frame has run, whereas the download waits
    // for the first frame.
    EXPECT_EQ(ServerDataDownloader::GetInstance(), &downloader);
    downloader.downloadOnStart = true;
    EXPECT_THAT(Sent(), IsEmpty());
    clientWorld.Frame();
    EXPECT_THAT(Sent(), ElementsAre("a"));
}

// The start-up list against the real server: each object relies on the one before it.
TEST(ServerDataDownloaderRun, TheCountryListDecidesTheLanguageAndDealerOfTheRestOfTheRun) {
    CLIENT_REQUIRE_SERVER(ClientTesting::SharedServer());
    Testing::LogCapture log;
    Engine::CurlHttpClient client;
    ClientTesting::ClientWorld world(client, ClientTesting::SharedServer().BaseAddress());
    Pricelist pricelist;
    pricelist.countryId = 2;
    Dealer dealer;
    dealer.Enable(DealerIdentities::FromSettings(world.Session().settings));
    DVarContainer texts;
    texts.Enable();
    // Countries gets pointers to the price list, whose countryId picks the country, and to the
    // dealer, whose email it fills in. The texts are not handed over; they were enabled
    // beforehand.
    Countries countries;
    countries.pricelist = &pricelist;
    countries.dealer = &dealer;
    Gallery gallery;

    Engine::SceneObject& object = world.World().CreateObject("Startup");
    ServerDataDownloader& downloader = object.AddComponent<ServerDataDownloader>();
    // The order is part of the test: countries must come first, because its reply sets the
    // language for texts and the email for dealer, and gallery follows the dealer it belongs to.
    // Nothing calls Download here; the run starts by itself as frames pass.
    downloader.serverDataObjects = {&countries, &texts, &dealer, &gallery, &pricelist};
    int successes = 0;
    std::vector<float> progress;
    downloader.onSuccess.AddListener([&successes] { ++successes; });
    downloader.onProgress.AddListener([&progress](float value) { progress.push_back(value); });

    // Waiting for an error as well ends the loop as soon as a download fails; the success count
    // below then shows it.
    ASSERT_TRUE(world.RunUntil([&] { return successes > 0 || downloader.HasError(); }));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(texts.languageID, 2);
    EXPECT_EQ(dealer.email, "sales@brightwood.example");
    EXPECT_EQ(dealer.data->name, "Brightwood Interiors");
    EXPECT_EQ(gallery.data->scenes.size(), 3u);
    EXPECT_FALSE(Dealer::IsVAMO());
    EXPECT_EQ(DVar::GetString("POPUP_CANCEL", "?"), "Cancel");
    EXPECT_FALSE(pricelist.data->item.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_THAT(progress.back(), FloatEq(1.0f));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Message, finishedWell));
    // The container is a local of this test, so the global pointer is cleared before it goes out
    // of scope.
    DVar::SetContainer(nullptr);
}

}  // namespace
