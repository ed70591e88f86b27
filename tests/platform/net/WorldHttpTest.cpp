/*
 * Checks how a world passes requests to the HTTP client installed in it and how a task waits for
 * the reply. Send returns a transfer, the task suspends on it with co_await, and a frame lets the
 * scripted client answer before it resumes the task. Without a client the transfer comes back
 * already failed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/ScriptedHttpClient.h"
#include "platform/net/WorldHttp.h"
#include "platform/tasks/WorldTasks.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

namespace {

using Engine::HttpRequest;
using Engine::HttpTransfer;
using Engine::ScriptedHttpClient;
using Engine::WorldHttp;

// The transfer is taken by value, so the coroutine's frame keeps it alive while suspended; seen is
// a reference and must outlive the task.
Engine::Task AwaitReply(std::shared_ptr<HttpTransfer> transfer, std::vector<std::string>& seen) {
    co_await *transfer;
    seen.push_back(transfer->GetBody());
}

TEST(WorldHttp, ARepliedRequestResumesItsTaskInTheSameFrame) {
    Testing::TestWorld test;
    ScriptedHttpClient client;
    WorldHttp::Of(test.world).Install(&client);
    std::vector<std::string> seen;
    const auto transfer = WorldHttp::Of(test.world).Send(HttpRequest::Get("http://x/a"));
    (void)test.Tasks().Start(AwaitReply(transfer, seen));

    test.Frame();
    EXPECT_TRUE(seen.empty());
    // The responder answers during the frame's input phase; the task runs later in that frame.
    client.SetResponder([](HttpTransfer& pending) { pending.Complete(200, "OK", "reply"); });
    test.Frame();
    EXPECT_THAT(seen, ::testing::ElementsAre("reply"));
    EXPECT_THAT(client.GetSentUrls(), ::testing::ElementsAre("http://x/a"));
    // The client is declared after the world and so destroyed before it; taking it out first
    // leaves the world no dangling pointer.
    WorldHttp::Of(test.world).Install(nullptr);
}

TEST(WorldHttp, WithoutAClientARequestFailsAtOnce) {
    Testing::TestWorld test;
    Testing::LogCapture log;
    const auto transfer = WorldHttp::Of(test.world).Send(HttpRequest::Get("http://x/a"));
    const std::string expected =
        "WorldHttp::Send(): no HTTP client is installed in this world, so http://x/a cannot be "
        "requested; install one with WorldHttp::Of(world).Install(client)";
    EXPECT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->GetError(), expected);
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre(expected));
}

}  // namespace
