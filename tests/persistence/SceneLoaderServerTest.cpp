/*
 * Saves a scene on a running server, opens it again by the id the server returned, and checks that
 * the rebuilt scene packs to the very same text. Replies arrive through callbacks while frames
 * run, so Store and LoadFromId both run frames through RunUntil until their callback has fired.
 * The world's HTTP client and session settings must be in place before the first request, which
 * SetUp sees to. A second test asks for an unknown id and expects the scene to stay as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "persistence/SceneDocumentScene.h"
#include "persistence/SceneLoader.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Image.h"
#include "platform/net/CurlHttpClient.h"
#include "server/ClientTestSupport.h"
#include "server/Extensions.h"
#include "server/RequestEnvelope.h"

using namespace Furniture;
using namespace Persistence;
using namespace Server;

namespace {

using Ostrum::ServerUtilities::Extensions;
using Ostrum::ServerUtilities::RequestEnvelope;
using Ostrum::ServerUtilities::ServerSession;
using Ostrum::ServerUtilities::WWWFormPlus;
using ::testing::ElementsAre;

// A scene saved on the real korvan-server and opened again by its id.
class SceneLoaderServerTest : public ::testing::Test, protected Testing::SceneDocumentScene {
protected:
    void SetUp() override {
        CLIENT_REQUIRE_SERVER(ClientTesting::SharedServer());
        Engine::WorldHttp::Of(world).Install(&client);
        ServerSession::Of(world).settings =
            ClientTesting::TestSettings(ClientTesting::SharedServer().BaseAddress());
    }
    // The client is a member of this class and is destroyed before the world in the base class, so
    // it is uninstalled first and the world is not left pointing at it.
    void TearDown() override { Engine::WorldHttp::Of(world).Install(nullptr); }

    // Checks the condition before the deadline, so work already done costs no frame, and gives up
    // after ten seconds on a clock that wall-time changes do not move. The pause of one
    // millisecond keeps the loop from spinning while the server works.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Stores the document the way the e-mail sender does; the new scene id.
    std::string Store(const std::string& document) {
        const std::string address = "kunde@example.dk";
        WWWFormPlus save;
        RequestEnvelope::Sign(save, address, ServerSession::Of(world).settings.requestSecret);
        save.AddField("sceneData", document);
        save.AddField("tekst", "Hej");
        save.AddField("image", Engine::Base64::Encode(Engine::Image(32, 24, 3).EncodeJpeg(80)));
        save.AddField("email", address);
        save.AddField("languageID", 1);
        save.AddField("dealerID", "vamo-dk");
        save.AddField("seriesID", kCabinetSeries);
        // Without a value, no answer has come yet. A failure stores an empty text as well, so the
        // wait ends at once and does not run to the deadline.
        std::optional<std::string> reply;
        std::string failure;
        (void)Extensions::DownloadRequest(
            world, save, ServerSession::Of(world).EndpointUrl("app/SaveAndSandScene.aspx"),
            [&](const std::string& error) {
                failure = error;
                reply = "";
            },
            [&](const std::string& text) { reply = text; });
        EXPECT_TRUE(RunUntil([&] { return reply.has_value(); }));
        EXPECT_EQ(failure, "");
        struct Saved {
            std::string sceneID;
            void VisitFields(Engine::FieldVisitor& visitor) { visitor("sceneID", sceneID); }
        };
        return Extensions::ReadRecord<Saved>(reply.value_or(""), "save").sceneID;
    }

    // The failure text, or empty after success.
    std::string LoadFromId(const std::string& id) {
        bool done = false;
        std::string failure;
        SceneLoader::LoadFromId(
            world, id,
            [&](const std::string& error) {
                failure = error;
                done = true;
            },
            [&](const SerializedScene&) { done = true; });
        EXPECT_TRUE(RunUntil([&] { return done; }));
        Frame();
        return failure;
    }

    Engine::CurlHttpClient client;
};

TEST_F(SceneLoaderServerTest, ASavedSceneOpensByItsIdWithTheSameProductsFinishesAndPlaces) {
    Room();
    KorvanProduct& cabinet = PlaceOnRoom("scene_floor_cabinet", {-1.25f, 0.5f});
    KorvanProduct& mirrored = PlaceOnRoom("scene_floor_cabinet", {1.0f, -0.75f});
    Engine::Transform& flipped = mirrored.GetTransform();
    // Mirroring is a negative x scale, and it must survive the trip: the second loaded product is
    // checked for the sign below.
    flipped.SetLocalScale({-1, flipped.localScale.y, flipped.localScale.z});
    PlaceOnRoom("scene_wall_board", {0.5f, 0.4f});
    // On the first cabinet's top.
    KorvanProduct& vase = PlaceOnRoom("scene_vase", {-0.2f, 0.1f});
    ASSERT_EQ(vase.GetSupportProduct(), &cabinet);
    KorvanProduct& shelf = AttachShelf(cabinet, "shelf_2");
    AttachShelf(mirrored, "shelf_1");
    Frame();
    cabinet.ChangeMaterial(&Finish("81"), 0, false);
    cabinet.ChangeMaterial(&Finish("15"), 1, false);
    shelf.ChangeMaterial(&Finish("82"), 0, false);
    shelf.visualToggles.SetIndex(1);
    // This is not the series of the first product: the cabinet belongs to series 5, so finding 6
    // after the load shows that the saved id decided.
    dealer.GetSeriesByID(kBoardSeries)->Set();
    const std::string document = SerializedScene::PackFromScene().ToJson();
    // The shelf names its point by the point's number, and its chosen variant.
    ASSERT_NE(document.find(R"("suppAttachId":1,"suppAttachIndex":-1,"localPos":{"x":0,"y":0},)"
                            R"("flipped":true,"visualToggleIndex":1,"surfaceIndex":-1})"),
              std::string::npos)
        << document;

    const std::string id = Store(document);
    ASSERT_FALSE(id.empty());
    // Cleared so that the series found afterwards can only come from the load.
    DealerData::Series::SetCurrent(nullptr);
    ASSERT_EQ(LoadFromId(id), "");

    EXPECT_EQ(LiveProducts().size(), 6u);
    // Saved again, the rebuilt scene gives the very same document.
    EXPECT_EQ(SerializedScene::PackFromScene().ToJson(), document);
    ASSERT_NE(DealerData::Series::GetCurrent(), nullptr);
    EXPECT_EQ(DealerData::Series::GetCurrent()->serieID, kBoardSeries);
    const std::vector<KorvanProduct*> loaded = LiveProducts();
    // The size check above lets the test run on after a failure, so this one stops it before the
    // indexing below could pass the end.
    ASSERT_EQ(loaded.size(), 6u);
    // The first four products come back in the order they were placed: the two cabinets, the wall
    // board and the vase.
    EXPECT_EQ(loaded[0]->hMaterials[1]->id, "15");
    EXPECT_EQ(loaded[0]->surfaceCollider()->localPos, glm::vec2(-1.25f, 0.5f));
    EXPECT_LT(loaded[1]->GetTransform().localScale.x, 0);
    EXPECT_EQ(loaded[2]->surfaceCollider()->surface->GetObject().name, "Wall");
    EXPECT_EQ(loaded[3]->GetSupportProduct(), loaded[0]);
}

TEST_F(SceneLoaderServerTest, AnUnknownIdFailsWithTheServersTextAndKeepsTheScene) {
    Room();
    KorvanProduct& cabinet = PlaceOnRoom("scene_floor_cabinet", {0, 0});
    Frame();
    const std::string failure = LoadFromId("AAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_FALSE(failure.empty());
    // Comparing pointers shows that the cabinet is still the same object and not one rebuilt from
    // a document.
    EXPECT_EQ(LiveProducts(), std::vector<KorvanProduct*>{&cabinet});
}

}  // namespace
