// Prepared sets read from a template's records, and what a saved scene keeps of variants and the
// user's driver and fader counts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClickManager.h"
#include "furniture/KorvanProductSpawner.h"
#include "persistence/SceneDocumentScene.h"
#include "persistence/SerializedScene.h"
#include "pricing/KorvanProductOverview.h"
#include "support/LogCapture.h"
#include "undo/RuntimeUndo.h"

using namespace Furniture;
using namespace Persistence;
using namespace Pricing;

namespace {

using ::testing::Contains;

// Adds a ClickManager to the shared document scene, and looks at a cabinet through the shelves it
// supports and at a shelf through the child object that its variant shows.
class SpawnSetAndVariantsTest : public ::testing::Test, protected Testing::SceneDocumentScene {
protected:
    SpawnSetAndVariantsTest() {
        world.CreateObject("Input").AddComponent<StandardConfigurator::ClickManager>();
    }

    // Keeps the order in which the cabinet reports its products. One that is not a KorvanProduct
    // would come out as null, and the callers do not check for that.
    [[nodiscard]] static std::vector<KorvanProduct*> ShelvesOn(KorvanProduct& cabinet) {
        std::vector<KorvanProduct*> shelves;
        for (StandardConfigurator::Product* supported : cabinet.GetSupportedProducts(false))
            shelves.push_back(dynamic_cast<KorvanProduct*>(supported));
        return shelves;
    }
    // The variant is told by whether the child "lipped" is active. That child must exist, as the
    // result of Find() is used unchecked.
    [[nodiscard]] static bool Lipped(KorvanProduct& shelf) {
        return shelf.GetObject().Find("lipped")->IsActiveSelf();
    }
};

TEST_F(SpawnSetAndVariantsTest, AMenuEntryOfATemplateWithRecordsCreatesTheWholeSet) {
    Room();
    Engine::SceneObject& entry = world.CreateObject("Menu entry");
    auto& spawner = entry.AddComponent<KorvanProductSpawner>();
    // The spawner gets the Draggable of the template itself, not of an instance in the world;
    // Spawn() then returns the one it created.
    spawner.draggable =
        assets.FindTemplate("scene_cabinet_set")->GetComponent<StandardConfigurator::Draggable>();
    Testing::LogCapture log;
    StandardConfigurator::Draggable* taken = spawner.Spawn();
    Frame();

    ASSERT_NE(taken, nullptr);
    auto* cabinet = dynamic_cast<KorvanProduct*>(taken->product());
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(cabinet->GetKey(), "FLOOR_CABINET");
    EXPECT_EQ(cabinet->hMaterials[0]->id, "81");
    const std::vector<KorvanProduct*> shelves = ShelvesOn(*cabinet);
    ASSERT_EQ(shelves.size(), 2u);
    EXPECT_FALSE(Lipped(*shelves[0]));
    EXPECT_TRUE(Lipped(*shelves[1])) << "the second shelf's record chose the other variant";
    // The set also holds a record with an unknown key. It costs only its own slot, 2, and both
    // shelves are there all the same.
    EXPECT_THAT(log.Warnings(),
                Contains("No product template found in resources for key NO_SUCH_PRODUCT"));
    EXPECT_THAT(log.Warnings(), Contains("spawnedProducts[2] is null"));
}

TEST_F(SpawnSetAndVariantsTest, VariantsAndTheUsersDriverAndFaderCountsSurviveSaving) {
    Room();
    KorvanProduct& cabinet = PlaceOnRoom("scene_floor_cabinet", {0, 0});
    AttachShelf(cabinet, "shelf_1").visualToggles.SetIndex(1);
    Frame();
    // These counts are static and not part of the world, so emptying the scene does not reset
    // them. They are put back to 0 before loading; otherwise 3 and 2 would be found afterwards
    // even if the document had not carried them.
    KorvanProductOverview::SetDriverCountOffset(3);
    KorvanProductOverview::SetFaderCountOffset(2);
    const std::string saved = SerializedScene::PackFromScene().ToJson();

    // Each destroy takes the product (and what rests on it) out of the list being emptied.
    while (!StandardConfigurator::Product::All().empty())
        world.DestroyImmediate(StandardConfigurator::Product::All().front()->GetObject());
    KorvanProductOverview::SetFaderCountOffset(0);
    KorvanProductOverview::SetDriverCountOffset(0);
    SerializedScene scene;
    ASSERT_TRUE(SerializedScene::FromJson(saved, scene));
    scene.UnpackToScene(world);
    Frame();

    const std::vector<KorvanProduct*> live = LiveProducts();
    ASSERT_EQ(live.size(), 2u);
    // Supports are saved before what rests on them, so live[0] is the cabinet. at() throws instead
    // of reading past the end if no shelf came back.
    KorvanProduct& shelf = *ShelvesOn(*live[0]).at(0);
    EXPECT_EQ(shelf.visualToggles.index, 1);
    EXPECT_TRUE(Lipped(shelf));
    EXPECT_EQ(KorvanProductOverview::driverCountOffset(), 3);
    EXPECT_EQ(KorvanProductOverview::faderCountOffset(), 2);
    // Packing the loaded scene must give the same text, which also covers the members not checked
    // one by one above.
    EXPECT_EQ(SerializedScene::PackFromScene().ToJson(), saved);
}

}  // namespace

namespace {

class GroupRestoreTest : public ::testing::Test, protected Testing::FurnitureScene {};

TEST_F(GroupRestoreTest, LoadingAGroupInUseRecreatesTheMembersTheDocumentDidNotHold) {
    world.Instantiate(*assets.FindTemplate("placement_wall"));
    Frame();
    // Comes first in both documents, so support index 0 names it. On it, attach id 2 is the
    // plinth's point and 3 is the shelf's.
    const std::string cabinet =
        R"({"productKey":"P_GROUP_CABINET","suppProductIndex":-1,"localPos":{"x":0,"y":0}})";
    const auto load = [this](const std::string& document) {
        SerializedScene scene;
        // A failure leaves only the lambda; the checks after the call still run.
        ASSERT_TRUE(SerializedScene::FromJson(document, scene)) << document;
        scene.UnpackToScene(world);
        Frame();
    };
    // Tells what sits on the named point of the first group cabinet found: the product's key,
    // "free" for an empty point, or "no cabinet", so a failed check says which it was. The point
    // must exist on the cabinet, and its occupier must be a KorvanProduct.
    const auto occupantKey = [](const char* pointName) -> std::string {
        for (StandardConfigurator::Product* product : StandardConfigurator::Product::All()) {
            auto* furniture = dynamic_cast<KorvanProduct*>(product);
            if (furniture == nullptr || furniture->GetKey() != "P_GROUP_CABINET")
                continue;
            auto* point = furniture->GetObject()
                              .Find(pointName)
                              ->GetComponent<StandardConfigurator::SnapPoint>();
            auto* occupier = point->GetOccupier();
            return occupier != nullptr ? dynamic_cast<KorvanProduct*>(occupier->product())->GetKey()
                                       : std::string("free");
        }
        return "no cabinet";
    };

    // The plinth stands for its group, so the group's shelf comes back with it.
    load(R"({"products":[)" + cabinet +
         R"(,{"productKey":"P_PLINTH","suppProductIndex":0,"suppAttachId":2}]})");
    EXPECT_EQ(occupantKey("plinth"), "P_PLINTH");
    EXPECT_EQ(occupantKey("shelf"), "P_SHELF");
    // This covers the recreated shelf too: it must not turn up as a step the user could undo.
    EXPECT_TRUE(StandardConfigurator::RuntimeUndo::undoHistory.empty())
        << "loading records nothing";

    // Each destroy takes the product (and what rests on it) out of the list being emptied.
    while (!StandardConfigurator::Product::All().empty())
        world.DestroyImmediate(StandardConfigurator::Product::All().front()->GetObject());
    // A shelf alone does not put the plinth group in use.
    load(R"({"products":[)" + cabinet +
         R"(,{"productKey":"P_SHELF","suppProductIndex":0,"suppAttachId":3}]})");
    // Both points are checked: the lone shelf stays where its record put it, and no plinth is
    // created to go with it.
    EXPECT_EQ(occupantKey("plinth"), "free");
    EXPECT_EQ(occupantKey("shelf"), "P_SHELF");
}

}  // namespace
