/*
 * Tests the loader without a server by passing reply texts straight to the function that handles a
 * loaded scene. Open turns the two callbacks into an optional failure text and runs one frame
 * before the tests look at the scene. The cases cover the signed request form, replies that hold
 * no document, the clearing of products and history, and the choice of the current series. The
 * histories and the current series are static, so they outlive a single load.
 */
#include "persistence/SceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/SceneDocumentScene.h"
#include "server/Extensions.h"
#include "support/LogCapture.h"
#include "undo/SpawnCommand.h"

using namespace Furniture;
using namespace Persistence;
using namespace Server;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneLoaderTest : public ::testing::Test, protected Testing::SceneDocumentScene {
protected:
    // The failure text, or none after success.
    std::optional<std::string> Open(const std::string& sceneData) {
        std::optional<std::string> failure;
        bool succeeded = false;
        SceneLoader::OnLoadedScene(
            world, {sceneData}, [&](const std::string& error) { failure = error; },
            [&](const SerializedScene&) { succeeded = true; });
        // Holds only if exactly one callback ran: both or neither would make the two values equal.
        // The results are read right after the call, so the callbacks must run before it returns.
        EXPECT_NE(succeeded, failure.has_value());
        Frame();
        return failure;
    }
};

TEST_F(SceneLoaderTest, SignsTheFormWithTheIdAndSendsTheIdAfterIt) {
    const Engine::Secret secret("s3cret");
    const Ostrum::ServerUtilities::WWWFormPlus form = SceneLoader::GetWWWForm("AB12", secret);
    ASSERT_EQ(form.fields.size(), 2u);
    EXPECT_EQ(form.fields[0].key, "token");
    // The token is the MD5 of the id directly followed by the secret, here AB12s3cret, with
    // nothing between them.
    EXPECT_EQ(form.GetValue("token"), Ostrum::ServerUtilities::Extensions::MD5Hash("AB12s3cret"));
    EXPECT_EQ(form.fields[1].key, "sceneID");
    EXPECT_EQ(form.GetValue("sceneID"), "AB12");
}

TEST_F(SceneLoaderTest, AReplyWithoutADocumentFailsAndLeavesTheSceneAlone) {
    Room();
    KorvanProduct& cabinet = PlaceOnRoom("scene_floor_cabinet", {0, 0});
    Frame();
    // Puts one entry in the history, so the checks below can tell a refused document from a load,
    // which would empty it.
    StandardConfigurator::RuntimeUndo::Record(
        std::make_shared<StandardConfigurator::SpawnCommand>(cabinet));
    // Empty text, text that is not JSON, an array in place of an object and an object cut off
    // midway all count as no document.
    for (const char* sceneData : {"", "no json here", "[]", "{\"seriesID\":5,"}) {
        EXPECT_EQ(Open(sceneData), std::optional<std::string>("No data found in scene"))
            << sceneData;
        EXPECT_EQ(LiveProducts(), std::vector<KorvanProduct*>{&cabinet}) << sceneData;
        EXPECT_EQ(StandardConfigurator::RuntimeUndo::undoHistory.size(), 1u) << sceneData;
    }
}

TEST_F(SceneLoaderTest, LoadingClearsTheHistoryAndEveryProductHiddenOnesIncluded) {
    Room();
    KorvanProduct& kept = PlaceOnRoom("scene_floor_cabinet", {-1, 0});
    KorvanProduct& hidden = PlaceOnRoom("scene_floor_cabinet", {1, 0});
    Frame();
    StandardConfigurator::RuntimeUndo::Record(
        std::make_shared<StandardConfigurator::SpawnCommand>(hidden));
    // Undoing the spawn hides the product and moves its command to the redo history, so the load
    // has both a hidden product and a redo entry to clear.
    StandardConfigurator::RuntimeUndo::Undo();
    // A Ref turns false once its product is destroyed, which a plain pointer could not tell.
    const Engine::Ref<KorvanProduct> keptRef(&kept);
    const Engine::Ref<KorvanProduct> hiddenRef(&hidden);

    EXPECT_EQ(Open(R"({"seriesID":6,"products":[{"productKey":"WALL_BOARD"}]})"), std::nullopt);
    EXPECT_FALSE(keptRef);
    EXPECT_FALSE(hiddenRef);
    EXPECT_THAT(StandardConfigurator::RuntimeUndo::undoHistory, IsEmpty());
    EXPECT_THAT(StandardConfigurator::RuntimeUndo::redoHistory, IsEmpty());
    ASSERT_EQ(LiveProducts().size(), 1u);
    EXPECT_EQ(LiveProducts()[0]->GetKey(), "WALL_BOARD");
}

TEST_F(SceneLoaderTest, SelectsTheSeriesByIdOrByTheFirstProduct) {
    const std::string findingWarning =
        "SeriesID not set for scene. Attempting to find sceneID based on first product...";
    struct Case {
        const char* what;
        int currentBefore;  // 0: none
        std::string document;
        int currentAfter;
        std::vector<std::string> warnings;
        std::vector<std::string> messages;
    };
    // An id of 0 counts as not set, like a missing one. Then the first product decides: SHELF is
    // listed in series 5, so 5 is chosen although WALL_BOARD of series 6 follows. With no products
    // the first series is taken, even over a current one.
    const std::vector<Case> cases = {
        {"by id",
         0,
         R"({"seriesID":6})",
         kBoardSeries,
         {},
         {"Set current series: SERIE_BOARDS, 6"}},
        {"an id the dealer does not offer keeps the series",
         kBoardSeries,
         R"({"seriesID":99})",
         kBoardSeries,
         {},
         {"Series is null for seriesId: 99"}},
        {"by the first product",
         kBoardSeries,
         R"({"products":[{"productKey":"SHELF"},{"productKey":"WALL_BOARD"}]})",
         kCabinetSeries,
         {findingWarning, "Found SERIE_CABINETS"},
         {"Set current series: SERIE_CABINETS, 5"}},
        {"a product of no series keeps the current one",
         kBoardSeries,
         R"({"products":[{"productKey":"NOPE"}]})",
         kBoardSeries,
         {findingWarning},
         {}},
        {"a product of no series and none current",
         0,
         R"({"products":[{"productKey":"NOPE"}]})",
         0,
         {findingWarning, "Finding series failed."},
         {}},
        {"no products: the first series",
         kBoardSeries,
         R"({"seriesID":0,"products":[]})",
         kCabinetSeries,
         {"SeriesID not set for scene, and no products exist in scene to search for. Can't find "
          "series. Selecting first"},
         {"Set current series: SERIE_CABINETS, 5"}},
    };
    Room();
    for (const Case& c : cases) {
        DealerData::Series::SetCurrent(
            c.currentBefore == 0 ? nullptr : dealer.GetSeriesByID(c.currentBefore));
        Testing::LogCapture log;
        EXPECT_EQ(Open(c.document), std::nullopt) << c.what;
        const DealerData::Series* current = DealerData::Series::GetCurrent();
        EXPECT_EQ(current != nullptr ? current->serieID : 0, c.currentAfter) << c.what;
        std::vector<std::string> seriesWarnings;
        // Only warnings that begin with one of the three series prefixes are compared, so a
        // warning about something else in the document does not fail a case.
        for (const std::string& warning : log.Warnings()) {
            if (warning.rfind("Series", 0) == 0 || warning.rfind("Found", 0) == 0 ||
                warning.rfind("Finding", 0) == 0)
                seriesWarnings.push_back(warning);
        }
        EXPECT_EQ(seriesWarnings, c.warnings) << c.what;
        for (const std::string& message : c.messages)
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Message, message)) << c.what << message;
    }
}

}  // namespace
