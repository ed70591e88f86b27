/*
 * Tests how a loader component waits for the web page to hand over a scene id and a dealer id, and
 * how it reads them from the attribute text. Each wait passes a callback that counts up a fixture
 * member. The wait ends when attributes or a timeout come in, either called on the loader itself
 * or sent through the world's page service. Once attributes have arrived, later timeouts and waits
 * leave the ids alone.
 */
#include "persistence/ExternalSceneIDLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/HostPageService.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "server/ServerSession.h"
#include "support/LogCapture.h"

using namespace Persistence;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ExternalSceneIDLoaderTest : public ::testing::Test {
protected:
    // Also called by hand, once per case in the table test, so it must make a new loader and label
    // each time and point the members at them.
    void SetUp() override {
        loader = &world.CreateObject("Start").AddComponent<ExternalSceneIDLoader>();
        label = &world.CreateObject("Label").AddComponent<Engine::Label>();
        loader->downloadLabel = label;
        loader->downloadText = {"LOADING_SCENE", "Loading scene..."};
    }
    Ostrum::ServerUtilities::PageIds& Ids() {
        return Ostrum::ServerUtilities::ServerSession::Of(world).pageIds;
    }
    void Wait() {
        loader->LoadFromWeb([this] { ++finished; });
    }

    Engine::World world;
    ExternalSceneIDLoader* loader = nullptr;
    Engine::Label* label = nullptr;
    int finished = 0;
};

TEST_F(ExternalSceneIDLoaderTest, WaitingClearsTheIdsAndShowsTheText) {
    Ids() = {"old-scene", "old-dealer"};
    Wait();
    EXPECT_TRUE(loader->busy);
    EXPECT_EQ(loader->sceneID(), "");
    EXPECT_EQ(loader->dealerID(), "");
    EXPECT_EQ(label->GetText(), "Loading scene...");
    EXPECT_EQ(finished, 0);
    // A second wait while the first one runs finishes at once.
    int second = 0;
    // The running wait keeps its own callback: the second caller is answered at once, while the
    // first count stays 0 until the page replies.
    loader->LoadFromWeb([&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(finished, 0);
}

TEST_F(ExternalSceneIDLoaderTest, ReadsTheIdAndDealerFromTheAttributeText) {
    struct Case {
        const char* param;
        const char* sceneID;
        const char* dealerID;
        bool received;
        std::vector<std::string> warnings;
    };
    // A piece is split at its first equals sign, so dealer=x=y gives x=y, and values are
    // percent-decoded. Empty pieces pass silently, a piece without the sign warns, and keys are
    // case-sensitive. A known key counts as received even with an empty value, but an empty second
    // id does not replace 42.
    for (const Case& c : {
             Case{"id=42&dealer=abc", "42", "abc", true, {}},
             Case{"id=&dealer=abc", "", "abc", true, {}},
             Case{"id", "", "", false, {"Can't parse param id"}},
             Case{"&&dealer=a%20b&&", "", "a b", true, {}},
             Case{"id=a%20b&dealer=x=y", "a b", "x=y", true, {}},
             Case{"ID=7&other=x&flag", "", "", false, {"Can't parse param flag"}},
             Case{"id=42&id=", "42", "", true, {}},
             Case{"id=", "", "", true, {}},
         }) {
        // A fresh loader per case: every loader of the world reads what the page sends.
        world.DestroyImmediate(loader->GetObject());
        SetUp();
        Testing::LogCapture log;
        // Waiting clears the ids left by the previous case; without it, the cases that expect
        // empty ids would see old ones.
        Wait();
        loader->GetAttributes(c.param);
        EXPECT_EQ(loader->sceneID(), c.sceneID) << c.param;
        EXPECT_EQ(loader->dealerID(), c.dealerID) << c.param;
        EXPECT_EQ(loader->receivedAttribs, c.received) << c.param;
        EXPECT_EQ(log.Warnings(), c.warnings) << c.param;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Message,
                                 std::string("Attributes received: ") + c.param));
        EXPECT_FALSE(loader->busy) << c.param;
        EXPECT_EQ(finished, 1) << c.param;
        finished = 0;
    }
}

TEST_F(ExternalSceneIDLoaderTest, LogsWhatItFinds) {
    Testing::LogCapture log;
    loader->GetAttributes("id=42&dealer=abc");
    EXPECT_THAT(log.Messages(), ElementsAre("Attributes received: id=42&dealer=abc", "found id 42",
                                            "found dealer abc"));
}

TEST_F(ExternalSceneIDLoaderTest, ThePageAnsweringThroughTheHostPageServiceReachesTheIds) {
    Engine::HostPageService& page = Engine::HostPageService::Of(world);
    Wait();
    page.GetAttributesTimeout("-3");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(loader->busy);

    Testing::LogCapture log;
    page.GetAttributes("?id=a%20b&dealer=x=y");
    EXPECT_EQ(loader->sceneID(), "a b");
    EXPECT_EQ(loader->dealerID(), "x=y");
    EXPECT_EQ(page.GetReceivedAttributes()->sceneId, loader->sceneID());
    EXPECT_TRUE(loader->receivedAttribs);
    // One wait has now called back twice: the timeout ended it, and the attributes that arrived
    // late still reached the same callback.
    EXPECT_EQ(finished, 2);
    EXPECT_THAT(log.Messages(), ElementsAre("Attributes received: ?id=a%20b&dealer=x=y",
                                            "found id a b", "found dealer x=y"));
}

TEST_F(ExternalSceneIDLoaderTest, ATimeoutEndsTheWaitUnlessTheAttributesArrived) {
    {
        // The inner block ends the first capture, so the later one starts without entries and can
        // show that a timeout after the attributes logs nothing.
        Testing::LogCapture log;
        Wait();
        loader->GetAttributesTimeout(-3);
        EXPECT_THAT(log.Warnings(),
                    ElementsAre("Load sceneID -3 failed with message: GetAttributes Timeout"));
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(loader->busy);
    }
    loader->GetAttributes("id=42");
    EXPECT_EQ(finished, 2);
    Testing::LogCapture log;
    loader->GetAttributesTimeout(5);
    EXPECT_THAT(log.Entries(), IsEmpty());
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(loader->sceneID(), "42");
    // Once received, later waits finish at once and keep the ids.
    Wait();
    EXPECT_EQ(finished, 3);
    EXPECT_FALSE(loader->busy);
    EXPECT_EQ(loader->sceneID(), "42");
}

// Dropping the dealer must not touch the scene id, which is still 42 at the end.
TEST_F(ExternalSceneIDLoaderTest, DropsTheDealerOnlyWhenTheErrorNamesIt) {
    loader->GetAttributes("id=42&dealer=abc");
    loader->ClearDealerIfStringContains("Request timed out");
    EXPECT_EQ(loader->dealerID(), "abc");
    loader->ClearDealerIfStringContains("Unknown DEALER \"abc\"");
    EXPECT_EQ(loader->dealerID(), "");
    EXPECT_EQ(loader->sceneID(), "42");
}

}  // namespace
