/*
 * Follows a reply from the finished transfer to the caller's handlers. ValidateRequest is tested
 * directly on transfers made by hand; the other tests start tasks in a world and answer them
 * through the scripted client. Completing a transfer calls no handler by itself: the task notices
 * it in the next frame, so the tests complete, run a frame and then check. Tasks live on a runner
 * object in the world, and destroying it ends them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/Image.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/render/Texture.h"
#include "server/ClientTestSupport.h"
#include "server/Extensions.h"
#include "server/TaskRunner.h"
#include "support/LogCapture.h"

namespace {

using Engine::HttpRequest;
using Engine::HttpTransfer;
using Ostrum::ServerUtilities::Extensions;
using Ostrum::ServerUtilities::WWWFormPlus;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the handlers of one request saw.
struct Outcome {
    std::vector<std::string> failures;
    std::vector<std::string> successes;
    std::vector<float> progress;

    // The handlers made here hold `this`, so an Outcome must stay in place, neither moved nor
    // destroyed, while a request can still call them.
    Ostrum::ServerUtilities::FailHandler OnFail() {
        return [this](const std::string& error) { failures.push_back(error); };
    }
    Ostrum::ServerUtilities::TextHandler OnSuccess() {
        return [this](const std::string& reply) { successes.push_back(reply); };
    }
    Ostrum::ServerUtilities::ProgressHandler OnProgress() {
        return [this](float fraction) { progress.push_back(fraction); };
    }
};

TEST(ValidateRequest, ReachesExactlyOneHandlerWithTheLayersTexts) {
    const std::string missing = "WebResponsMsg not found in JSON result";
    struct Case {
        const char* name;
        std::optional<std::string> transportError;
        int status;
        std::string body;
        std::optional<std::string> failure;  // none: success with the body
        std::vector<std::string> warnings;
    };
    // The HTTP error case carries a body with success true and still fails, so the status is
    // checked before the body. A reply without a success member is treated as refused and its
    // status text becomes the failure.
    const std::vector<Case> cases = {
        {"transport", "Couldn't connect to server", 0, "", "Couldn't connect to server", {}},
        {"http error",
         std::nullopt,
         500,
         "{\"success\":true}",
         "HTTP 500 Internal Server Error",
         {}},
        {"empty", std::nullopt, 200, "", missing, {"Request error: " + missing + "\n"}},
        {"not json",
         std::nullopt,
         200,
         "<html>",
         missing,
         {"Request error: " + missing + "\n<html>"}},
        {"array", std::nullopt, 200, "[1]", missing, {"Request error: " + missing + "\n[1]"}},
        {"refused",
         std::nullopt,
         200,
         R"({"success":false,"status":"Invalid token"})",
         "Invalid token",
         {"Request error: Invalid token\n{\"success\":false,\"status\":\"Invalid token\"}"}},
        {"no success member",
         std::nullopt,
         200,
         R"({"status":"S"})",
         "S",
         {"Request error: S\n{\"status\":\"S\"}"}},
        {"envelope only", std::nullopt, 200, R"({"success":true})", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the warnings of one from showing up in the next.
        Testing::LogCapture log;
        HttpTransfer transfer(HttpRequest::Get("http://x/a"));
        if (c.transportError) {
            // A transport failure has no HTTP status or body; its error text reaches the handler
            // unchanged.
            transfer.Fail(*c.transportError);
        } else {
            transfer.Complete(c.status, c.status == 500 ? "Internal Server Error" : "OK", c.body);
        }
        Outcome outcome;
        Extensions::ValidateRequest(transfer, outcome.OnFail(), outcome.OnSuccess());
        if (c.failure) {
            EXPECT_THAT(outcome.failures, ElementsAre(*c.failure)) << c.name;
            EXPECT_THAT(outcome.successes, IsEmpty()) << c.name;
        } else {
            EXPECT_THAT(outcome.failures, IsEmpty()) << c.name;
            EXPECT_THAT(outcome.successes, ElementsAre(c.body)) << c.name;
        }
        // Transport and HTTP failures are passed on without a log entry. A reply rejected for its
        // content logs the reason, a line break and the body, so the empty body leaves a warning
        // that ends in the line break.
        EXPECT_EQ(log.Warnings(), c.warnings) << c.name;
        EXPECT_THAT(log.Errors(), IsEmpty()) << c.name;
    }
}

// A record with defaults that show whether members were read.
struct Probe {
    // 7 and "default" differ from what an int and a string start with, so a member that was reset
    // rather than left alone would be noticed.
    int count = 7;
    std::string label = "default";
    bool afterReadRan = false;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("count", count);
        visitor("label", label);
    }
    // Called after the members are read, even when the reply held none of them, as
    // AJsonReplyIsReadLeniently checks.
    void AfterRead() { afterReadRan = true; }
};

class RequestTaskTest : public ::testing::Test {
protected:
    // Declared before the world so that it is destroyed after it; `world` refers into clientWorld
    // and must come last.
    Engine::ScriptedHttpClient client;
    ClientTesting::ClientWorld clientWorld{client};
    Engine::World& world = clientWorld.World();
};

TEST_F(RequestTaskTest, ReportsProgressEveryFrameFromTheFirstUntilOne) {
    Outcome outcome;
    WWWFormPlus form;
    // "b" is added before "a" to show that the form is sent in the order of adding, not sorted.
    form.AddField("b", "2");
    form.AddField("a", "1");
    (void)Extensions::DownloadRequest(world, form, "http://x/a", outcome.OnFail(),
                                      outcome.OnSuccess(), outcome.OnProgress());
    // The first report comes from within DownloadRequest itself, before any frame has run.
    EXPECT_THAT(outcome.progress, ElementsAre(0.0f));
    HttpTransfer* transfer = client.FindPending("/a");
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->GetRequest().method, Engine::HttpMethod::Post);
    ASSERT_EQ(transfer->GetRequest().form.size(), 2u);
    EXPECT_EQ(transfer->GetRequest().form[0].key, "b");

    transfer->ReportProgress(0.25);
    clientWorld.Frame();
    EXPECT_THAT(outcome.progress, ElementsAre(0.0f, 0.25f));
    transfer->Complete(200, "OK", R"({"success":true,"x":1})");
    // The transfer is complete, but no frame has run yet, so the handler has not been called.
    EXPECT_THAT(outcome.successes, IsEmpty());
    clientWorld.Frame();
    // The last frame reports 1 and delivers the reply together. The values can be compared exactly
    // because 0.25 has an exact float form.
    EXPECT_THAT(outcome.progress, ElementsAre(0.0f, 0.25f, 1.0f));
    EXPECT_THAT(outcome.successes, ElementsAre(R"({"success":true,"x":1})"));
    // Further frames must not deliver the reply again.
    clientWorld.Frames(3);
    EXPECT_EQ(outcome.successes.size(), 1u);
    EXPECT_THAT(outcome.failures, IsEmpty());
}

// The missing form alone decides the method: no form gives a GET, while the test above sends a
// form and gets a POST.
TEST_F(RequestTaskTest, WithoutAFormTheRequestIsAGetEvenWithProgress) {
    Outcome outcome;
    (void)Extensions::DownloadRequest(world, std::nullopt, "http://x/plain", outcome.OnFail(),
                                      outcome.OnSuccess(), outcome.OnProgress());
    ASSERT_EQ(client.GetSent().size(), 1u);
    EXPECT_EQ(client.GetSent()[0]->GetRequest().method, Engine::HttpMethod::Get);
    EXPECT_THAT(client.GetSent()[0]->GetRequest().form, IsEmpty());
}

TEST_F(RequestTaskTest, WithoutProgressTheTaskWaitsForTheReply) {
    Outcome outcome;
    bool done = false;
    (void)Extensions::Request(world, WWWFormPlus(), "http://x/a", outcome.OnFail(),
                              [&done] { done = true; });
    // Without a progress handler there is nothing to report in these frames; the task just stays
    // open until the reply is complete.
    clientWorld.Frames(5);
    EXPECT_FALSE(done);
    client.FindPending("/a")->Complete(200, "OK", R"({"success":true})");
    clientWorld.Frame();
    EXPECT_TRUE(done);
    EXPECT_THAT(outcome.progress, IsEmpty());
}

// Reading a record never fails on a single member: one that is missing or has the wrong type keeps
// its default, and one the record does not know is skipped. The failure handler is left empty in
// both requests.
TEST_F(RequestTaskTest, AJsonReplyIsReadLeniently) {
    Testing::LogCapture log;
    std::vector<Probe> records;
    const auto keep = [&records](Probe probe) { records.push_back(probe); };
    (void)Extensions::DownloadJsonRequest<Probe>(world, WWWFormPlus(), "http://x/only", {}, keep);
    (void)Extensions::DownloadJsonRequest<Probe>(world, WWWFormPlus(), "http://x/more", {}, keep);
    client.FindPending("/only")->Complete(200, "OK", R"({"success":true})");
    client.FindPending("/more")->Complete(
        200, "OK", R"({"success":true,"status":"","count":"three","label":"read","extra":[1]})");
    // One frame handles both replies, and the records arrive in the order of the requests: /only
    // first, then /more.
    clientWorld.Frame();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].count, 7);
    EXPECT_EQ(records[0].label, "default");
    EXPECT_TRUE(records[0].afterReadRan);
    // "three" is not a number, so count stays 7, while label after it is still read.
    EXPECT_EQ(records[1].count, 7);
    EXPECT_EQ(records[1].label, "read");
    // Only the wrong type is worth a warning, and it names the address and the member. The unknown
    // "extra" and the members missing from /only are silent.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_THAT(log.Warnings()[0], ::testing::StartsWith("http://x/more: count: "));
}

// The empty handler is caught before sending: the handle is not running, the client has seen no
// request, and the error tells the caller what to pass.
TEST_F(RequestTaskTest, ARequestWithoutSuccessHandlerIsNotSent) {
    Testing::LogCapture log;
    const auto handle = Extensions::DownloadRequest(world, std::nullopt, "http://x/a", {}, {});
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_THAT(client.GetSent(), IsEmpty());
    EXPECT_THAT(log.Errors(),
                ElementsAre("Extensions::DownloadRequest(): the success handler is empty, so the "
                            "reply would be lost; pass a handler (the request was not sent)"));
}

TEST_F(RequestTaskTest, TasksRunOnARunnerThatIsCreatedAgainAfterItWasDestroyed) {
    Outcome first;
    (void)Extensions::DownloadRequest(world, std::nullopt, "http://x/first", first.OnFail(),
                                      first.OnSuccess());
    Ostrum::ServerUtilities::TaskRunner& runner = Extensions::GetTaskRunner(world);
    EXPECT_EQ(runner.GetObject().name, "[TaskRunner]");
    // The runner is created on demand and then reused, so the world has a single root object
    // however often it is asked for.
    EXPECT_EQ(&Extensions::GetTaskRunner(world), &runner);
    EXPECT_EQ(world.GetRootCount(), 1u);

    // Tasks belong to their runner: its end ends them, and their handlers are never called.
    world.Destroy(runner.GetObject());
    // This frame lets the destruction take effect before the reply arrives. The transfer itself
    // stays pending in the client, so it can still be completed below.
    clientWorld.Frame();
    client.FindPending("/first")->Complete(200, "OK", R"({"success":true})");
    clientWorld.Frames(2);
    EXPECT_THAT(first.successes, IsEmpty());
    // The late reply must not bring the runner back; only a new request does, as the second half
    // shows.
    EXPECT_EQ(world.GetRootCount(), 0u);

    Outcome second;
    (void)Extensions::DownloadRequest(world, std::nullopt, "http://x/second", second.OnFail(),
                                      second.OnSuccess());
    EXPECT_EQ(world.GetRootCount(), 1u);
    client.FindPending("/second")->Complete(200, "OK", R"({"success":true})");
    clientWorld.Frame();
    EXPECT_EQ(second.successes.size(), 1u);
}

// Sends three requests that end differently: a real picture, a valid envelope that is no picture,
// and a 404. Each result reaches exactly one handler.
TEST_F(RequestTaskTest, APictureReplyIsDecodedWithoutEnvelopeCheck) {
    Engine::Image image(2, 1, 4);
    // Only the right-hand pixel is set, to opaque red, so a mirrored picture or swapped color
    // channels would fail the check below, where 255 reads back as 1.
    image.Pixel(1, 0)[0] = 255;
    image.Pixel(1, 0)[3] = 255;
    std::vector<std::shared_ptr<Engine::Texture>> pictures;
    Outcome outcome;
    const auto keep = [&pictures](std::shared_ptr<Engine::Texture> picture) {
        pictures.push_back(std::move(picture));
    };
    (void)Extensions::DownloadTextureRequest(world, std::nullopt, "http://x/p.png", true,
                                             outcome.OnFail(), keep);
    (void)Extensions::DownloadTextureRequest(world, std::nullopt, "http://x/text", false,
                                             outcome.OnFail(), keep);
    (void)Extensions::DownloadTextureRequest(world, std::nullopt, "http://x/gone.png", false,
                                             outcome.OnFail(), keep);
    client.FindPending("/p.png")->Complete(200, "OK", image.EncodePng());
    // This body would pass as a successful envelope, but a picture request goes straight to
    // decoding and fails there.
    client.FindPending("/text")->Complete(200, "OK", R"({"success":true})");
    client.FindPending("/gone.png")->Complete(404, "Not Found", "");
    clientWorld.Frame();

    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->GetWidth(), 2);
    EXPECT_EQ(pictures[0]->GetHeight(), 1);
    // The request for this picture passed true, and its texture comes out not readable.
    EXPECT_FALSE(pictures[0]->readable);
    EXPECT_EQ(pictures[0]->GetPixel(1, 0), (Engine::Color{1, 0, 0, 1}));
    ASSERT_EQ(outcome.failures.size(), 2u);
    // A decoding failure names the address, while the HTTP failure after it is passed on as the
    // bare status text.
    EXPECT_THAT(outcome.failures[0],
                ::testing::StartsWith("http://x/text: cannot decode the image"));
    EXPECT_EQ(outcome.failures[1], "HTTP 404 Not Found");
}

}  // namespace
