/*
 * Checks what a click on the load button does to the room before, after and without an answer from
 * the scene server. SetUp() prepares a room whose product, undo steps and cameras can each be seen
 * to change. ClickAndAnswer() clicks, confirms that nothing has changed while the request is
 * pending, and then lets the test decide the answer. A scene that arrives replaces the room,
 * clears both histories, switches cameras and selects the series. A failed request leaves all of
 * that alone and logs a warning.
 */
#include "ui/LoadSceneButton.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "camera/MOPZCamera.h"
#include "core/Product.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/net/WorldHttp.h"
#include "server/Dealer.h"
#include "server/DealerData.h"
#include "server/Extensions.h"
#include "support/LogCapture.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"
#include "undo/ActionCommand.h"
#include "undo/RuntimeUndo.h"

using namespace Server;
using namespace Ui;

namespace {

using StandardConfigurator::RuntimeUndo;
using ::testing::IsEmpty;

// A room with one product and an undo and a redo step, the AR camera on and the orbit camera
// off; the scene server answers through a scripted client.
class LoadSceneButtonTest : public ::testing::Test, public Testing::UiScene {
protected:
    LoadSceneButtonTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override {
        Engine::WorldHttp::Of(world).Install(&client);
        // The dealer knows series 12 and 13. The tests load 13 as a known series and 99 as an
        // unknown one.
        dealer.data = Ostrum::ServerUtilities::Extensions::ReadRecord<DealerData>(
            R"({"success":true,"series":[{"serieID":12,"key":"SERIENAVN_NORDVIK"},
                                         {"serieID":13,"key":"SERIENAVN_LUNDE"}]})",
            "test");
        arCamera = &world.CreateObject("AR camera");
        Engine::SceneObject& orbit = world.CreateObject("Orbit camera");
        orbit.AddComponent<StandardConfigurator::MOPZCamera>();
        // Switched off after the component is added. OrbitActive() reaches this camera through
        // MOPZCamera::instance, which has to stay set while the object is inactive.
        orbit.SetActive(false);
        product = &world.CreateObject("cabinet").AddComponent<StandardConfigurator::Product>();
        // Two recorded steps and one undo leave one step in each history, so a test can see
        // whether both are kept or both are cleared.
        RuntimeUndo::Record(std::make_shared<StandardConfigurator::ActionCommand>([] {}));
        RuntimeUndo::Record(std::make_shared<StandardConfigurator::ActionCommand>([] {}));
        RuntimeUndo::Undo();

        button = &world.CreateObject("load").AddComponent<LoadSceneButton>();
        button->sceneId = "AB12";
        button->arCamera = arCamera;
        button->dealer = &dealer;
        button->onSuccess.AddListener([this] { ++successes; });
        Frame();
        // Drops what the setup logged, so the log checks see just the messages of the test.
        log.Clear();
    }
    // The client is a member of this class and is destroyed before the world in the base, so the
    // world has to let go of it first.
    void TearDown() override { Engine::WorldHttp::Of(world).Install(nullptr); }

    // Clicks, checks that nothing changed before any reply, then answers the scene request.
    void ClickAndAnswer(const std::function<void(Engine::HttpTransfer&)>& answer) {
        button->OnClick();
        Frame();
        EXPECT_TRUE(product) << "the room stays as it is until the scene arrives";
        EXPECT_EQ(RuntimeUndo::undoHistory.size(), 1u);
        EXPECT_EQ(RuntimeUndo::redoHistory.size(), 1u);
        Engine::HttpTransfer* request = client.FindPending("getScene.aspx");
        // A failed ASSERT leaves this helper alone, not the test that called it. The answer is
        // then not given, and the checks in the test still run.
        ASSERT_NE(request, nullptr);
        answer(*request);
        Frames(3);
    }
    static void AnswerScene(Engine::HttpTransfer& request, int seriesId) {
        // The scene is JSON inside a JSON string, hence the escaped quotes. It has no products, so
        // any product left afterwards comes from the old room.
        request.Complete(200, "OK",
                         R"({"success":true,"sceneData":"{\"seriesID\":)" +
                             std::to_string(seriesId) + R"(,\"products\":[]}"})");
    }
    [[nodiscard]] bool OrbitActive() const {
        return StandardConfigurator::MOPZCamera::instance->GetObject().IsActiveSelf();
    }

    Engine::ScriptedHttpClient client;
    Dealer dealer;
    Engine::SceneObject* arCamera = nullptr;
    // A Ref turns false when its product is destroyed, which is how the tests see that the room
    // was replaced.
    Engine::Ref<StandardConfigurator::Product> product;
    LoadSceneButton* button = nullptr;
    int successes = 0;
    Testing::LogCapture log;
};

TEST_F(LoadSceneButtonTest, ALoadedSceneShowsTheRoomWithItsSeries) {
    ClickAndAnswer([](Engine::HttpTransfer& request) { AnswerScene(request, 13); });
    EXPECT_FALSE(product) << "the scene replaced the room";
    EXPECT_THAT(RuntimeUndo::undoHistory, IsEmpty());
    EXPECT_THAT(RuntimeUndo::redoHistory, IsEmpty());
    // The message shows the scene as it was read, not the raw reply: drivers, faders, price list
    // and order lines were not sent and appear with their defaults.
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Message,
                     R"(Scene load success {"seriesID":13,"products":[],"drivers":0,"faders":0,)"
                     R"("pricelist":{"date":"","digest":""},"orderLines":[]})"));
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(arCamera->IsActiveSelf());
    EXPECT_TRUE(OrbitActive());
    ASSERT_NE(DealerData::Series::GetCurrent(), nullptr);
    EXPECT_EQ(DealerData::Series::GetCurrent()->serieID, 13);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Message, "Set series"));
}

TEST_F(LoadSceneButtonTest, ASceneOfASeriesTheDealerLacksIsShownWithAWarning) {
    // An unknown series does not stop the load. The success listeners run and the cameras switch,
    // but no series is current afterwards.
    ClickAndAnswer([](Engine::HttpTransfer& request) { AnswerScene(request, 99); });
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(OrbitActive());
    EXPECT_EQ(DealerData::Series::GetCurrent(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Series with id 99 not found"));
}

TEST_F(LoadSceneButtonTest, AFailedLoadKeepsTheRoomAndItsUndoHistory) {
    // The request fails without a reply, and its reason has to reach the warning.
    ClickAndAnswer([](Engine::HttpTransfer& request) { request.Fail("Could not connect"); });
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Scene load failed: Could not connect"));
    EXPECT_TRUE(product);
    EXPECT_EQ(RuntimeUndo::undoHistory.size(), 1u);
    EXPECT_EQ(RuntimeUndo::redoHistory.size(), 1u);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(arCamera->IsActiveSelf());
    EXPECT_FALSE(OrbitActive());
    // SetUp() selects no series, so a current one here would have come from the failed load.
    EXPECT_EQ(DealerData::Series::GetCurrent(), nullptr);
}

}  // namespace
