/*
 * Checks saving a furnished room to a JSON document and building it again. Saving runs
 * PackFromScene() and then ToJson(); loading runs FromJson(), which fills a SerializedScene, and
 * then UnpackToScene(), which creates the products in the world. Records name their support by its
 * place in the product list, so much here turns on that index: supports are saved first, and a
 * record that fails to load keeps its slot. Bad members cost a warning or a single product, while
 * a text that is not a JSON object is refused whole.
 */
#include "persistence/SerializedScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "persistence/SceneDocumentScene.h"
#include "support/LogCapture.h"
#include "undo/SpawnCommand.h"

using namespace Furniture;
using namespace Persistence;

namespace {

using StandardConfigurator::DraggableSnap;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

// Keeps the order of the list, which the callers compare as well; the pointers must not be null.
std::vector<std::string> KeysOf(const std::vector<KorvanProduct*>& products) {
    std::vector<std::string> keys;
    for (const KorvanProduct* product : products)
        keys.push_back(product->GetKey());
    return keys;
}

class SerializedSceneTest : public ::testing::Test, protected Testing::SceneDocumentScene {
protected:
    // Reads and unpacks `document` into the scene, then lets the world run a frame.
    void Load(const std::string& document) {
        SerializedScene scene;
        // A failure here leaves only Load(), not the test that called it, so the test goes on with
        // nothing loaded.
        ASSERT_TRUE(SerializedScene::FromJson(document, scene)) << document;
        scene.UnpackToScene(world);
        Frame();
    }
};

TEST_F(SerializedSceneTest, SavesSupportsFirstWithTheirPointAndEveryMemberInOrder) {
    // The shelf exists before the cabinet, so the saving order must come from the support tree.
    KorvanProduct& shelf = Place("scene_shelf");
    Room();
    KorvanProduct& cabinet = PlaceOnRoom("scene_floor_cabinet", {0.5f, -0.25f});
    // This point has id 1, the suppAttachId expected below; the legacy suppAttachIndex is written
    // as -1.
    ASSERT_TRUE(shelf.GetComponent<DraggableSnap>()->SetPoint(&Point(cabinet, "shelf_2")));
    Frame();
    // Only group 0 is changed, so the cabinet keeps 93 in group 1 and its list is saved as 81, 93.
    cabinet.ChangeMaterial(&Finish("81"), 0, false);
    shelf.ChangeMaterial(&Finish("82"), 0, false);
    dealer.GetSeriesByID(kCabinetSeries)->Set();
    // A product without a key is not saved.
    world.CreateObject("Loose").AddComponent<KorvanProduct>();

    // Level 1 because the shelf rests on one product, the cabinet, which itself rests on none.
    EXPECT_EQ(SerializedScene::GetProductHierarchyLevel(shelf), 1);
    // The whole text is compared, so member names, their order and the default values are all part
    // of the check. The cabinet stands on a surface, hence surfaceIndex 0 and support -1. The
    // shelf sits on a point, hence surfaceIndex -1 and support 0, the cabinet's place in this
    // list.
    EXPECT_EQ(SerializedScene::PackFromScene().ToJson(),
              R"({"seriesID":5,"products":[)"
              R"({"productKey":"FLOOR_CABINET","materialKey":"","materialKeys":["81","93"],)"
              R"("suppProductIndex":-1,"suppAttachId":-1,"suppAttachIndex":-1,)"
              R"("localPos":{"x":0.5,"y":-0.25},"flipped":false,"visualToggleIndex":0,)"
              R"("surfaceIndex":0},)"
              R"({"productKey":"SHELF","materialKey":"","materialKeys":["82"],)"
              R"("suppProductIndex":0,"suppAttachId":1,"suppAttachIndex":-1,)"
              R"("localPos":{"x":0,"y":0},"flipped":true,"visualToggleIndex":0,)"
              R"("surfaceIndex":-1}],)"
              R"("drivers":0,"faders":0,"pricelist":{"date":"","digest":""},"orderLines":[]})");
}

TEST_F(SerializedSceneTest, TheQuoteASceneWasSentWithComesBackAndOlderDocumentsHaveNone) {
    SerializedScene sent;
    // One line at 2 x 2195 = 4390 and an unavailable one at price 0, so the total below is 4390
    // again.
    sent.SetQuote({{"2026-11-01", "abc123"},
                   {{"1280-10", "Skab 80", 2, 2195, 4390, true}, {"1297-00", "", 1, 0, 0, false}}});
    SerializedScene read;
    ASSERT_TRUE(SerializedScene::FromJson(sent.ToJson(), read));
    const Pricing::OrderQuote quote = read.Quote();
    EXPECT_EQ(quote.version.date, "2026-11-01");
    EXPECT_EQ(quote.version.digest, "abc123");
    ASSERT_EQ(quote.lines.size(), 2u);
    EXPECT_EQ(quote.lines[0].name, "Skab 80");
    EXPECT_EQ(quote.lines[0].count, 2);
    EXPECT_EQ(quote.lines[0].unitPrice, 2195);
    EXPECT_EQ(quote.lines[0].linePrice, 4390);
    EXPECT_TRUE(quote.lines[0].available);
    EXPECT_FALSE(quote.lines[1].available);
    EXPECT_EQ(quote.Total(), 4390);

    // A document with neither pricelist nor orderLines still reads and gives an empty quote; its
    // other members, such as drivers, are kept.
    SerializedScene older;
    ASSERT_TRUE(
        SerializedScene::FromJson(R"({"seriesID":5,"products":[],"drivers":1,"faders":1})", older));
    EXPECT_TRUE(older.Quote().IsEmpty());
    EXPECT_EQ(older.drivers, 1);
}

TEST_F(SerializedSceneTest, ProductsHiddenByUndoAreLeftOutAndWhatRestsOnThemLosesItsSupport) {
    Room();
    KorvanProduct& cabinet = PlaceOnRoom("scene_floor_cabinet", {0, 0});
    AttachShelf(cabinet, "shelf_1");
    Frame();
    // Undoing the recorded spawn deactivates the cabinet instead of destroying it, so it is still
    // in the world when the scene is packed.
    StandardConfigurator::RuntimeUndo::Record(
        std::make_shared<StandardConfigurator::SpawnCommand>(cabinet));
    StandardConfigurator::RuntimeUndo::Undo();
    ASSERT_FALSE(cabinet.GetObject().IsActiveSelf());

    const SerializedScene saved = SerializedScene::PackFromScene();
    ASSERT_EQ(saved.products.size(), 1u);
    EXPECT_EQ(saved.products[0].productKey, "SHELF");
    // The cabinet has no record that an index could name, so the shelf is saved as if it had no
    // support.
    EXPECT_EQ(saved.products[0].suppProductIndex, -1);
    // No series was set in this test, and that is saved as 0.
    EXPECT_EQ(saved.seriesID, 0);
}

TEST_F(SerializedSceneTest, FinishesFollowTheGroupListOrTheLegacySingleFinish) {
    struct Case {
        const char* finishes;
        const char* group0;
        const char* group1;
    };
    // The template comes with 82 in group 0 and 93 in group 1. In the last case 77 is unknown, so
    // group 0 stays 82, 93 goes to group 1, and the two further entries have no group to go to.
    for (const Case& c : {
             // The legacy single finish stands for group 0 when the list is empty.
             Case{R"("materialKey":"81","materialKeys":[])", "81", "93"},
             // The list wins; an empty entry keeps the template's finish.
             Case{R"("materialKey":"15","materialKeys":["81","15"])", "81", "15"},
             Case{R"("materialKey":"","materialKeys":["","15"])", "82", "15"},
             // An unknown id keeps the template's finish; extra groups are dropped.
             Case{R"("materialKeys":["77","93","81","81"])", "82", "93"},
         }) {
        Room();
        Load(std::string(R"({"products":[{"productKey":"FLOOR_CABINET",)") + c.finishes + "}]}");
        const std::vector<KorvanProduct*> loaded = LiveProducts();
        ASSERT_EQ(loaded.size(), 1u) << c.finishes;
        // Fatal and placed first because the next two lines index both groups. The exact count
        // comes after them, so a surplus group is reported together with the finishes.
        ASSERT_GE(loaded[0]->hMaterials.size(), 2u) << c.finishes;
        EXPECT_EQ(loaded[0]->hMaterials[0]->id, c.group0) << c.finishes;
        EXPECT_EQ(loaded[0]->hMaterials[1]->id, c.group1) << c.finishes;
        EXPECT_EQ(loaded[0]->hMaterials.size(), 2u) << c.finishes;
        for (Engine::SceneObject* each : {&loaded[0]->GetObject()})
            world.Destroy(*each);
        // Each round builds its own room; left standing, this one would give the next load a
        // second floor and wall to choose from.
        world.Destroy(*world.Find("Room"));
        Frame();
    }
}

TEST_F(SerializedSceneTest, PlacesOnTheFirstAcceptedSurfaceAndOnPointsByIdOrLegacyIndex) {
    Room();
    // Support index 1 is the cabinet for the last three records. The first shelf names its point
    // by id 1, the second by legacy index 0, and the vase gives a position but no point, so it
    // goes onto a surface of the cabinet.
    Load(R"({"products":[)"
         R"({"productKey":"WALL_BOARD","localPos":{"x":-1.5,"y":0.25}},)"
         R"({"productKey":"FLOOR_CABINET","localPos":{"x":1,"y":0.5},"flipped":true},)"
         R"({"productKey":"SHELF","suppProductIndex":1,"suppAttachId":1,"flipped":true},)"
         R"({"productKey":"SHELF","suppProductIndex":1,"suppAttachIndex":0},)"
         R"({"productKey":"VASE","suppProductIndex":1,"localPos":{"x":0.1,"y":-0.05}}]})");

    const std::vector<KorvanProduct*> loaded = LiveProducts();
    ASSERT_THAT(KeysOf(loaded),
                ElementsAre("WALL_BOARD", "FLOOR_CABINET", "SHELF", "SHELF", "VASE"));
    auto* board = loaded[0]->surfaceCollider();
    // The board lands on the wall and the cabinet on the floor although neither record names a
    // surface: what the product accepts decides.
    EXPECT_EQ(board->surface->GetObject().name, "Wall");
    EXPECT_EQ(board->localPos, glm::vec2(-1.5f, 0.25f));
    KorvanProduct& cabinet = *loaded[1];
    EXPECT_EQ(cabinet.surfaceCollider()->surface->GetObject().name, "Floor");
    EXPECT_EQ(cabinet.surfaceCollider()->localPos, glm::vec2(1.0f, 0.5f));
    // A flipped product is mirrored through a negative x scale.
    EXPECT_LT(cabinet.GetTransform().localScale.x, 0);
    EXPECT_EQ(Point(cabinet, "shelf_2").GetOccupier(), loaded[2]->GetComponent<DraggableSnap>());
    EXPECT_EQ(Point(cabinet, "shelf_1").GetOccupier(), loaded[3]->GetComponent<DraggableSnap>());
    EXPECT_LT(loaded[2]->GetTransform().localScale.x, 0);
    EXPECT_GT(loaded[3]->GetTransform().localScale.x, 0);
    // A product standing on another one's top goes back onto that top.
    auto* vase = loaded[4]->surfaceCollider();
    EXPECT_EQ(vase->surface->product.Get(), &cabinet);
    EXPECT_EQ(vase->localPos, glm::vec2(0.1f, -0.05f));
    EXPECT_EQ(loaded[4]->GetSupportProduct(), &cabinet);
    // The loaded products are the document's: no start products, their template set.
    EXPECT_FALSE(cabinet.spawnWithStartProducts);
    EXPECT_EQ(cabinet.sourceTemplate.Get(),
              assets.FindTemplate("scene_floor_cabinet")->GetComponent<KorvanProduct>());
}

TEST_F(SerializedSceneTest, RecordsThatCannotBePlacedAreReportedAndTheRestStillLoads) {
    // Ends in a comma, so a case can put it in front of its own records.
    const std::string cabinet = R"({"productKey":"FLOOR_CABINET"},)";
    // `warnings` and `live` must match exactly and in order; `messages` need only be among those
    // logged, since others may come as well.
    struct Case {
        const char* what;
        std::string products;
        std::vector<std::string> warnings;
        std::vector<std::string> messages;
        std::vector<std::string> live;
    };
    // A record that fails leaves a null in its slot rather than shifting the rest, so support
    // indices keep their meaning: in the last case the shelf's index 1 finds the cabinet behind
    // the ignored record 0. A product whose named support or point is missing is removed, while a
    // shelf without any support only warns and stays alive. Where a removed product takes another
    // along, index 3 is beyond a list of two, so record 0 goes, and record 1, which rests on it,
    // follows.
    const std::vector<Case> cases = {
        {"unknown key",
         R"({"productKey":"NOPE"})",
         {"Key 'NOPE' does not exist in KeyReference cache",
          "No product template found in resources for key NOPE"},
         {"spawnedProducts[0] is null"},
         {}},
        {"no surface collider",
         R"({"productKey":"SHELF"})",
         {"productTemplate.surfaceObject is null", "Missing surface"},
         {},
         {"SHELF"}},
        {"support index beyond the list",
         cabinet + R"({"productKey":"SHELF","suppProductIndex":7,"suppAttachId":0})",
         {"DraggableSnap or SnapPoint is null"},
         {"spawnedProducts[1] is null"},
         {"FLOOR_CABINET"}},
        {"support index naming itself (a cycle)",
         cabinet + R"({"productKey":"SHELF","suppProductIndex":1,"suppAttachId":0})",
         {"DraggableSnap or SnapPoint is null"},
         {"spawnedProducts[1] is null"},
         {"FLOOR_CABINET"}},
        {"support failed to load",
         R"({"productKey":"NOPE"},{"productKey":"SHELF","suppProductIndex":0,"suppAttachId":0})",
         {"Key 'NOPE' does not exist in KeyReference cache",
          "No product template found in resources for key NOPE",
          "DraggableSnap or SnapPoint is null"},
         {"spawnedProducts[0] is null", "spawnedProducts[1] is null"},
         {}},
        {"no point with that id",
         cabinet + R"({"productKey":"SHELF","suppProductIndex":0,"suppAttachId":9})",
         {"DraggableSnap or SnapPoint is null"},
         {"spawnedProducts[1] is null"},
         {"FLOOR_CABINET"}},
        {"legacy index beyond the points",
         cabinet + R"({"productKey":"SHELF","suppProductIndex":0,"suppAttachIndex":2})",
         {"DraggableSnap or SnapPoint is null"},
         {"spawnedProducts[1] is null"},
         {"FLOOR_CABINET"}},
        {"two records on one point",
         cabinet + R"({"productKey":"SHELF","suppProductIndex":0,"suppAttachId":0},)"
                   R"({"productKey":"SHELF","suppProductIndex":0,"suppAttachId":0})",
         {"DraggableSnap or SnapPoint is null"},
         {"spawnedProducts[2] is null"},
         {"FLOOR_CABINET", "SHELF"}},
        {"a product resting on a removed one goes too",
         R"({"productKey":"SHELF","suppProductIndex":3,"suppAttachId":0},)"
         R"({"productKey":"SHELF","suppProductIndex":0,"suppAttachId":0})",
         {"DraggableSnap or SnapPoint is null", "DraggableSnap or SnapPoint is null"},
         {"spawnedProducts[0] is null", "spawnedProducts[1] is null"},
         {}},
        {"a surface product whose support has no surface for it",
         R"({"productKey":"SHELF"},{"productKey":"VASE","suppProductIndex":0})",
         {"productTemplate.surfaceObject is null", "Missing surface",
          "DraggableSnap or SnapPoint is null"},
         {"spawnedProducts[1] is null"},
         {"SHELF"}},
        {"ignored records keep their index",
         R"({"productKey":"ignore"},)" + cabinet +
             R"({"productKey":"SHELF","suppProductIndex":1,"suppAttachId":0})",
         {},
         {"spawnedProducts[0] is null"},
         {"FLOOR_CABINET", "SHELF"}},
    };
    for (const Case& c : cases) {
        Room();
        {
            // Lives only in this block, so whatever the clean-up below logs is not captured.
            Testing::LogCapture log;
            Load(R"({"products":[)" + c.products + "]}");
            EXPECT_THAT(log.Warnings(), ElementsAreArray(c.warnings)) << c.what;
            EXPECT_THAT(log.Messages(), IsSupersetOf(c.messages)) << c.what;
            EXPECT_THAT(KeysOf(LiveProducts()), ElementsAreArray(c.live)) << c.what;
        }
        for (KorvanProduct* product : LiveProducts())
            world.Destroy(product->GetObject());
        world.Destroy(*world.Find("Room"));
        Frame();
    }
}

TEST_F(SerializedSceneTest, WithoutSurfacesTheProductStaysWhereItWasCreated) {
    Testing::LogCapture log;
    // Room() was not called, so there is nothing to place the cabinet on. The log reports its slot
    // as null, yet the product itself stays alive.
    Load(R"({"products":[{"productKey":"FLOOR_CABINET"}]})");
    EXPECT_THAT(log.Warnings(), ElementsAre("No surfaces found in scene"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Message, "spawnedProducts[0] is null"));
    EXPECT_THAT(KeysOf(LiveProducts()), ElementsAre("FLOOR_CABINET"));
}

TEST_F(SerializedSceneTest, ReadingSurvivesWrongTypesUnknownMembersAndHugeNumbers) {
    Room();
    Testing::LogCapture log;
    // A wrong member does not take its whole record with it. The bare 7 costs only slot 0, so the
    // cabinet is still products[1] in the warnings, and its support index of -12 counts as no
    // support: it is placed on a room surface.
    Load(R"({"seriesID":"five","extra":{"a":[1,2]},"drivers":1e300,"products":[)"
         R"(7,{"productKey":"FLOOR_CABINET","materialKeys":[81,"93"],"flipped":"yes",)"
         R"("localPos":{"x":1e300,"y":"left"},"suppProductIndex":-12,"visualToggleIndex":[]}]})");
    EXPECT_THAT(log.Warnings(),
                IsSupersetOf({"Scene document: seriesID: expected an integer, got a string",
                              "Scene document: products[0]: expected an object, got a number",
                              "Scene document: products[1].flipped: expected true or false, got "
                              "a string"}));
    const std::vector<KorvanProduct*> loaded = LiveProducts();
    ASSERT_THAT(KeysOf(loaded), ElementsAre("FLOOR_CABINET"));
    // A number out of the float range puts the product at the surface's centre.
    EXPECT_EQ(loaded[0]->surfaceCollider()->localPos, glm::vec2(0, 0));
    EXPECT_EQ(loaded[0]->hMaterials[1]->id, "93");
}

TEST_F(SerializedSceneTest, ADocumentWithMoreProductsThanAnyRoomIsCutOff) {
    std::string document = R"({"products":[)";
    // The `<=` makes one record more than the limit, 5001 for 5000. The key "ignore" creates no
    // product, so the test need not spawn thousands.
    for (std::size_t i = 0; i <= SerializedScene::kMaximumProducts; ++i)
        document += std::string(i == 0 ? "" : ",") + R"({"productKey":"ignore"})";
    Testing::LogCapture log;
    Load(document + "]}");
    EXPECT_THAT(log.Warnings(),
                ElementsAre("The scene holds 5001 products; only the first 5000 are loaded"));
}

TEST_F(SerializedSceneTest, SavingMoreProductsThanTheReaderTakesWarnsAndKeepsThemAll) {
    // Fills the scene exactly to the limit before the log is captured, so the first pack shows
    // that 5000 products give no warning.
    for (std::size_t i = 0; i < SerializedScene::kMaximumProducts; ++i)
        Place("scene_shelf");
    Testing::LogCapture log;
    EXPECT_EQ(SerializedScene::PackFromScene().products.size(), SerializedScene::kMaximumProducts);
    EXPECT_THAT(log.Warnings(), IsEmpty()) << "the limit itself still loads whole";
    Place("scene_shelf");
    // Saving only warns and keeps the product beyond the limit; it is the reader that cuts the
    // list.
    EXPECT_EQ(SerializedScene::PackFromScene().products.size(),
              SerializedScene::kMaximumProducts + 1);
    EXPECT_THAT(
        log.Warnings(),
        ElementsAre("The scene holds 5001 products; a saved scene loads only the first 5000"));
}

TEST_F(SerializedSceneTest, TextsThatAreNotJsonObjectsAreRefused) {
    // The array, the string and the number are valid JSON but not objects; the open products list
    // breaks off midway.
    for (const char* text :
         {"", "   ", "not json", "[1,2]", "\"scene\"", "{\"products\":[", "42"}) {
        SerializedScene scene;
        // A mark that must survive: a refused text leaves the caller's scene untouched.
        scene.seriesID = 3;
        EXPECT_FALSE(SerializedScene::FromJson(text, scene)) << text;
        EXPECT_EQ(scene.seriesID, 3) << text;
    }
}

}  // namespace
