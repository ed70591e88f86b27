/*
 * Runs client downloads over real HTTP against servers that fail in different ways, and pins the
 * error text and log lines that come out. Fetch starts one download and turns the client world
 * until a callback reports the end; the Outcome it returns is what most tests inspect. The fixture
 * sets up its routes, starts a loopback server and only then builds the client world from that
 * server's address. Failures of the transport itself are expected to stay out of the warnings,
 * while replies that arrive but are refused are logged as "Request error: " followed by the reply
 * body.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/CurlHttpClient.h"
#include "platform/net/LoopbackHttpServer.h"
#include "platform/render/Texture.h"
#include "pricing/Pricelist.h"
#include "server/ClientTestSupport.h"
#include "server/Dealer.h"
#include "server/Gallery.h"
#include "server/ImageDownloader.h"
#include "server/Languages.h"
#include "support/LogCapture.h"
#include "ui/Countries.h"

using namespace Pricing;
using namespace Server;
using namespace Ui;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Finished without succeeded means the failure handler ran. If finished is still false, the wait
// in Fetch ended before either handler was called.
struct Outcome {
    bool finished = false;
    bool succeeded = false;
    std::string failure;
};

// Runs one download to its end over real HTTP.
Outcome Fetch(ClientTesting::ClientWorld& world, ServerDataObject& object) {
    // Both handlers write into this local by reference; they run while RunUntil below turns the
    // world, inside this same call.
    Outcome outcome;
    object.Download(
        world.World(),
        [&outcome](const std::string& error) {
            outcome.failure = error;
            outcome.finished = true;
        },
        [&outcome] {
            outcome.succeeded = true;
            outcome.finished = true;
        });
    // EXPECT rather than ASSERT, because ASSERT macros contain a plain return and cannot be used
    // in a function that returns a value.
    EXPECT_TRUE(world.RunUntil([&outcome] { return outcome.finished; })) << "the request hung";
    return outcome;
}

// A server that answers each endpoint the way a broken deployment might.
class MisbehavingServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& routes = server.Routes();
        // The body claims success while the status is 500, so the matching test proves that the
        // HTTP status wins over the envelope.
        routes.Post("/app/getCountries.aspx", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("{\"success\":true}", "application/json");
        });
        routes.Post("/app/getLanguages.aspx", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("", "application/json");
        });
        // No status is set here, so httplib answers 200 and the failure has to be found in the
        // body, which is not JSON.
        routes.Post("/app/getSceneGallery.aspx", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html>maintenance</html>", "text/html");
        });
        routes.Post("/app/getPricelist.aspx", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"success":false,"status":"Price lists are being updated"})",
                          "application/json");
        });
        // The picture address is put together when the request arrives, after Start has run.
        // Nothing is routed at /images/missing.png, so fetching it gives a 404.
        routes.Post("/app/getDealer.aspx", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"success":true,"name":"Test","splashImageUrl":")" +
                              server.Url("/images/missing.png") + R"(","logoUrl":""})",
                          "application/json");
        });
        // A fatal failure in SetUp makes gtest skip the test body, so no test dereferences
        // clientWorld while it is still null.
        ASSERT_TRUE(server.Start());
        clientWorld = std::make_unique<ClientTesting::ClientWorld>(client, server.Url("/"));
    }

    // Members are destroyed in reverse order: the client world goes first, then the HTTP client it
    // was built with, then the server.
    Testing::LoopbackHttpServer server;
    Engine::CurlHttpClient client;
    std::unique_ptr<ClientTesting::ClientWorld> clientWorld;
};

TEST_F(MisbehavingServerTest, AnHttpErrorFailsWithTheTransportTextAndNoLog) {
    Testing::LogCapture log;
    Countries countries;
    const Outcome outcome = Fetch(*clientWorld, countries);
    EXPECT_EQ(outcome.failure, "HTTP 500 Internal Server Error");
    EXPECT_FALSE(countries.IsDownloaded());
    EXPECT_FALSE(countries.IsDownloading());
    // The transport text reaches the caller through the failure handler alone; a warning logged as
    // well would break this test.
    EXPECT_THAT(log.Warnings(), IsEmpty());
}

TEST_F(MisbehavingServerTest, EmptyAndNonJsonRepliesLackTheEnvelope) {
    Testing::LogCapture log;
    Languages languages;
    Gallery gallery;
    EXPECT_EQ(Fetch(*clientWorld, languages).failure, "WebResponsMsg not found in JSON result");
    EXPECT_EQ(Fetch(*clientWorld, gallery).failure, "WebResponsMsg not found in JSON result");
    // The log adds the reply body after the line break. The empty language reply therefore ends at
    // the break, and the gallery reply shows its HTML.
    EXPECT_THAT(log.Warnings(),
                ElementsAre("Request error: WebResponsMsg not found in JSON result\n",
                            "Request error: WebResponsMsg not found in JSON result\n"
                            "<html>maintenance</html>"));
}

TEST_F(MisbehavingServerTest, ARefusalFailsWithTheServersStatus) {
    Testing::LogCapture log;
    Pricelist pricelist;
    EXPECT_EQ(Fetch(*clientWorld, pricelist).failure, "Price lists are being updated");
    // The caller gets just the status text from the envelope, while the warning repeats the whole
    // JSON reply for diagnosis.
    EXPECT_THAT(log.Warnings(),
                ElementsAre("Request error: Price lists are being updated\n"
                            R"({"success":false,"status":"Price lists are being updated"})"));
}

TEST_F(MisbehavingServerTest, AMissingDealerPictureIsLoggedAndTheDownloadStillSucceeds) {
    Testing::LogCapture log;
    Dealer dealer;
    const Outcome outcome = Fetch(*clientWorld, dealer);
    EXPECT_TRUE(outcome.succeeded) << outcome.failure;
    EXPECT_TRUE(dealer.IsDownloaded());
    EXPECT_FALSE(dealer.data->splashImage);
    // The counter is expected to reach 2 although the splash picture failed, so a lost picture
    // must not hold the download back.
    EXPECT_EQ(dealer.data->downloadProgess, 2);
    // The picture's failure is logged as the bare transport text, without the "Request error: "
    // prefix that envelope failures carry.
    EXPECT_THAT(log.Warnings(), ElementsAre("HTTP 404 Not Found"));
}

TEST_F(MisbehavingServerTest, APictureAnswering404ReachesTheFailureHandlerOnly) {
    bool finished = false;
    std::shared_ptr<Engine::Texture> picture;
    std::string failure;
    (void)Ostrum::ServerUtilities::ImageDownloader::Download(
        clientWorld->World(), server.Url("/images/missing.png"),
        [&](std::shared_ptr<Engine::Texture> received) {
            picture = std::move(received);
            finished = true;
        },
        [&](const std::string& error) {
            failure = error;
            finished = true;
        });
    ASSERT_TRUE(clientWorld->RunUntil([&] { return finished; }));
    EXPECT_EQ(failure, "HTTP 404 Not Found");
    EXPECT_FALSE(picture);
}

TEST(ServerFailures, ARefusedConnectionFailsWithTheTransportText) {
    std::string address;
    {
        // The server lives only in this inner scope. Its address is copied out before it is
        // destroyed, so the later download goes to a port where it no longer listens.
        Testing::LoopbackHttpServer closed;
        ASSERT_TRUE(closed.Start());
        address = closed.Url("/");
    }
    Testing::LogCapture log;
    Engine::CurlHttpClient client;
    ClientTesting::ClientWorld world(client, address);
    Languages languages;
    const Outcome outcome = Fetch(world, languages);
    // Only the beginning is compared, which leaves room for connection details after curl's fixed
    // text.
    EXPECT_THAT(outcome.failure, StartsWith("Couldn't connect to server"));
    EXPECT_FALSE(languages.IsDownloaded());
    EXPECT_THAT(log.Warnings(), IsEmpty());
}

TEST(ServerFailures, TheRealServerRefusesAWrongSecret) {
    CLIENT_REQUIRE_SERVER(ClientTesting::SharedServer());
    Testing::LogCapture log;
    Engine::CurlHttpClient client;
    ClientTesting::ClientWorld world(client, ClientTesting::SharedServer().BaseAddress());
    // The wrong secret has to be in the session before Fetch, since the request is made inside
    // that call.
    world.Session().settings.requestSecret = Engine::Secret("not-the-secret");
    Languages languages;
    const std::string refusal =
        "Invalid token: the request is not signed with this server's secret";
    EXPECT_EQ(Fetch(world, languages).failure, refusal);
    // ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(log.Warnings().size(), 1u);
    // After the refusal and a line break comes the logged reply; only its opening brace is
    // checked, as the rest is up to the real server.
    EXPECT_THAT(log.Warnings()[0], StartsWith("Request error: " + refusal + "\n{"));
    // Searches entries of every level, not just warnings, so the secret cannot slip into the log
    // through an ordinary message.
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find("not-the-secret"), std::string::npos) << entry.text;
    }
}

}  // namespace
