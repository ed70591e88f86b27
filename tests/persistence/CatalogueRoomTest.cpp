// The demo catalogue in the demo room: the cabinet's leg and plinth groups, the prepared set of
// its menu, rooms saved and opened again, undo and redo of what the user does to a furnished
// cabinet, and the gallery's scene documents loading into the room as authored.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "core/ClickManager.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "core/SurfaceType.h"
#include "furniture/AccessoryGroup.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanMaterial.h"
#include "furniture/KorvanProductSpawner.h"
#include "furniture/StackableDraggable.h"
#include "furniture/SwapMaterialCommand.h"
#include "persistence/CatalogueScene.h"
#include "persistence/ExternalSceneIDLoader.h"
#include "persistence/SceneLoader.h"
#include "persistence/SerializedScene.h"
#include "platform/render/Camera.h"

using namespace Furniture;
using namespace Persistence;
using namespace Server;
using namespace StandardConfigurator;

namespace {

using StandardConfigurator::Product;
using StandardConfigurator::RuntimeUndo;
using StandardConfigurator::Surface;
using Testing::Joined;

constexpr float kLegsHeight = 0.12f;
constexpr float kPlinthHeight = 0.10f;
constexpr int kBasePoint = 4;

class CatalogueRoomTest : public Testing::CatalogueScene {
protected:
    CatalogueRoomTest() : CatalogueScene(true) {
        RegisterSceneDocumentTypes();
        world.CreateObject("Input").AddComponent<StandardConfigurator::ClickManager>();
    }

    // The first surface of the room that takes the template's footprint, as loading picks it.
    Surface& SurfaceFor(KorvanProduct& product) {
        for (Surface* surface : world.FindAll<Surface>()) {
            if (product.surfaceCollider()->Accepts(surface->surfaceType.Get()))
                return *surface;
        }
        ADD_FAILURE() << "the room has no surface for " << product.GetObject().name;
        return *world.FindAll<Surface>().at(0);
    }

    // A product of that key on its wall at `x`, with its start products, grounded.
    KorvanProduct& OnWall(const std::string& key, float x) {
        KorvanProduct& product = Place(Template(key));
        StandardConfigurator::SurfaceCollider& footprint = *product.surfaceCollider();
        footprint.SetSurface(&SurfaceFor(product));
        footprint.SetPosition({x, 0});
        Frames(2);
        DragOf(product).CheckGrounded();
        return product;
    }
    static KorvanDraggableSurfaceObject& DragOf(KorvanProduct& product) {
        return *product.GetComponent<KorvanDraggableSurfaceObject>();
    }
    // How far the product's footprint stands above the lower edge of its surface.
    static float Lift(KorvanProduct& product) {
        const StandardConfigurator::SurfaceCollider& footprint = *product.surfaceCollider();
        return footprint.rect.yMin() + footprint.surface->extents().y;
    }
    // The product on the holder's point of that number, or none.
    static KorvanProduct* On(KorvanProduct& holder, int id) {
        KorvanSnapPoint* point = PointNumbered(holder, id);
        StandardConfigurator::DraggableSnap* occupier =
            point != nullptr ? point->GetOccupier() : nullptr;
        return occupier != nullptr ? dynamic_cast<KorvanProduct*>(occupier->product()) : nullptr;
    }
    static std::string KeyOn(KorvanProduct& holder, int id) {
        KorvanProduct* part = On(holder, id);
        return part != nullptr ? part->GetKey() : "free";
    }
    static const AccessoryGroup& GroupOf(KorvanProduct& product, const std::string& mainKey) {
        for (const AccessoryGroup& group : product.accessoryButtons) {
            if (group.mainProduct && group.mainProduct->GetKey() == mainKey)
                return group;
        }
        ADD_FAILURE() << product.GetObject().name << " has no group of " << mainKey;
        return product.accessoryButtons.at(0);
    }
    // The shown products of that key.
    static int CountShown(const std::string& key) {
        return static_cast<int>(
            std::count_if(Product::All().begin(), Product::All().end(), [&key](Product* product) {
                auto* furniture = dynamic_cast<KorvanProduct*>(product);
                return furniture != nullptr && furniture->GetKey() == key &&
                       furniture->GetObject().IsActiveSelf() &&
                       !furniture->GetObject().IsDestroyRequested();
            }));
    }
    // A product of that key hung on the room's wall of that name ("Back", "Left", "Right") at
    // `position`, not grounded.
    KorvanProduct& OnNamedWall(const std::string& key, const std::string& wallName,
                               glm::vec2 position) {
        KorvanProduct& product = Place(Template(key));
        StandardConfigurator::SurfaceCollider& footprint = *product.surfaceCollider();
        footprint.SetSurface(&Wall(wallName));
        footprint.SetPosition(position);
        return product;
    }
    Surface& Wall(const std::string& name) {
        Engine::SceneObject* object = world.Find("Room/Walls/" + name + "/surface");
        EXPECT_NE(object, nullptr) << "the room has no wall " << name;
        return *object->GetComponent<Surface>();
    }
    static KorvanMaterial& Finish(const std::string& id) {
        auto* finish = ResourceLookup::GetReference<KorvanMaterial>(id);
        EXPECT_NE(finish, nullptr) << "no finish " << id;
        return *finish;
    }
    // A box dragged down over `carrier` at `x`, as the user stacks it.
    KorvanProduct& StackedOn(KorvanProduct& carrier, float x) {
        KorvanProduct& box = Place(Template("nordvik_box_40"));
        StandardConfigurator::SurfaceCollider& footprint = *box.surfaceCollider();
        footprint.SetSurface(carrier.surfaceCollider()->surface.Get());
        footprint.SetPosition({x, 1.0f});
        auto& drag = *box.GetComponent<StackableDraggable>();
        drag.OnDragStart();
        drag.dragging = true;
        drag.ForcePush(StandardConfigurator::Direction::Down);
        drag.dragging = false;
        return box;
    }
    // Opens `document` as a scene downloaded from the server, in whatever room there is.
    void Open(const std::string& document) {
        bool opened = false;
        SceneLoader::OnLoadedScene(
            world, {document}, [](const std::string& error) { ADD_FAILURE() << error; },
            [&opened](const SerializedScene&) { opened = true; });
        EXPECT_TRUE(opened);
        Frames(2);
    }
    // The shown products of that key, in the order of the scene.
    static std::vector<KorvanProduct*> Shown(const std::string& key) {
        std::vector<KorvanProduct*> found;
        for (Product* product : Product::All()) {
            auto* furniture = dynamic_cast<KorvanProduct*>(product);
            if (furniture != nullptr && furniture->GetKey() == key &&
                furniture->GetObject().IsActiveSelf() &&
                !furniture->GetObject().IsDestroyRequested())
                found.push_back(furniture);
        }
        return found;
    }
    // Spawns the template of `key` as its menu entry would, and shows the spawned product as the
    // drag does once it found a place for it.
    KorvanProduct* SpawnFromMenu(const std::string& key) {
        auto& spawner = world.CreateObject("Menu entry").AddComponent<KorvanProductSpawner>();
        spawner.draggable = Template(key).GetComponent<StandardConfigurator::Draggable>();
        StandardConfigurator::Draggable* taken = spawner.Spawn();
        if (taken == nullptr)
            return nullptr;
        auto* product = dynamic_cast<KorvanProduct*>(taken->product());
        product->GetObject().SetActive(true);
        Frames(2);
        return product;
    }
};

TEST_F(CatalogueRoomTest, ThePlinthGroupReplacesTheLegsAndRegroundsTheCabinetUndoably) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    KorvanProduct& cabinet = OnWall("nordvik_cabinet_80", 0);
    ASSERT_EQ(KeyOn(cabinet, kBasePoint), "nordvik_legs_80");
    KorvanProduct* startLegs = On(cabinet, kBasePoint);
    EXPECT_NEAR(Lift(cabinet), kLegsHeight, 1e-4f);
    const AccessoryGroup& legs = GroupOf(cabinet, "nordvik_legs_80");
    const AccessoryGroup& plinth = GroupOf(cabinet, "nordvik_plinth_80");
    EXPECT_TRUE(legs.IsApplied()) << "the start legs stand for the legs group";
    EXPECT_FALSE(plinth.IsApplied());
    const std::vector<std::string> withLegs{"1280-10 x1"};
    const std::vector<std::string> withPlinth{"1280-10 x1", "1290-72 x1"};
    ASSERT_EQ(OrderLines(), withLegs);

    plinth.Attach();
    EXPECT_EQ(KeyOn(cabinet, kBasePoint), "nordvik_plinth_80");
    EXPECT_FALSE(startLegs->GetObject().IsActiveSelf());
    EXPECT_TRUE(plinth.IsApplied());
    EXPECT_FALSE(legs.IsApplied());
    EXPECT_NEAR(Lift(cabinet), kPlinthHeight, 1e-4f);
    EXPECT_EQ(OrderLines(), withPlinth) << "the plinth is charged, no legs are left to include";
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);

    RuntimeUndo::Undo();
    EXPECT_EQ(On(cabinet, kBasePoint), startLegs);
    EXPECT_TRUE(startLegs->GetObject().IsActiveSelf());
    EXPECT_NEAR(Lift(cabinet), kLegsHeight, 1e-4f);
    EXPECT_EQ(OrderLines(), withLegs);

    RuntimeUndo::Redo();
    EXPECT_EQ(KeyOn(cabinet, kBasePoint), "nordvik_plinth_80");
    EXPECT_NEAR(Lift(cabinet), kPlinthHeight, 1e-4f);
    EXPECT_EQ(OrderLines(), withPlinth);

    // Legs chosen again come with the cabinet's price like the start legs.
    legs.Attach();
    EXPECT_EQ(KeyOn(cabinet, kBasePoint), "nordvik_legs_80");
    EXPECT_EQ(CountShown("nordvik_plinth_80"), 0);
    EXPECT_NEAR(Lift(cabinet), kLegsHeight, 1e-4f);
    EXPECT_EQ(OrderLines(), withLegs);
}

TEST_F(CatalogueRoomTest, ACabinetFromTheMenuStandsOnExactlyOneLegSetWithoutAnUndoStep) {
    Testing::LogCapture log;
    KorvanProduct* cabinet = SpawnFromMenu("nordvik_cabinet_80");
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(KeyOn(*cabinet, kBasePoint), "nordvik_legs_80");
    EXPECT_EQ(CountShown("nordvik_legs_80"), 1);
    EXPECT_TRUE(RuntimeUndo::undoHistory.empty()) << "placing is recorded on the drop only";
    EXPECT_TRUE(log.Warnings().empty() && log.Errors().empty())
        << Joined(log.Warnings()) << Joined(log.Errors());
}

TEST_F(CatalogueRoomTest, ThePreparedSetCreatesTheCabinetOnItsLegsWithBothShelves) {
    Testing::LogCapture log;
    KorvanProduct* cabinet = SpawnFromMenu("nordvik_cabinet_80_set");
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(cabinet->GetKey(), "nordvik_cabinet_80") << "the set's first record leads";
    EXPECT_EQ(KeyOn(*cabinet, 1), "nordvik_shelf_80");
    EXPECT_EQ(KeyOn(*cabinet, 2), "nordvik_shelf_80");
    EXPECT_EQ(KeyOn(*cabinet, kBasePoint), "nordvik_legs_80");
    EXPECT_EQ(cabinet->GetSupportedProducts(false).size(), 3u);
    EXPECT_EQ(CountShown("nordvik_legs_80"), 1);
    EXPECT_EQ(CountShown("nordvik_cabinet_80_set"), 0) << "the set itself is never placed";
    EXPECT_TRUE(log.Warnings().empty() && log.Errors().empty())
        << Joined(log.Warnings()) << Joined(log.Errors());
    // The legs come with the cabinet; the two white shelves are sold as one pair.
    EXPECT_EQ(OrderLines(), (std::vector<std::string>{"1280-10 x1", "1282-10 x1"}));
}

TEST_F(CatalogueRoomTest, ReopenedWallProductsHangOnTheWallTheyWereSavedOn) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    const std::vector<std::string> walls{"Right", "Left", "Back"};
    for (std::size_t i = 0; i < walls.size(); ++i)
        OnNamedWall("lunde_wall_cabinet_60", walls[i], {0.7f * static_cast<float>(i), 0.4f});
    Frames(2);
    const SerializedScene saved = SerializedScene::PackFromScene();
    ASSERT_EQ(saved.products.size(), walls.size());

    Open(saved.ToJson());
    const std::vector<KorvanProduct*> reopened = Shown("lunde_wall_cabinet_60");
    ASSERT_EQ(reopened.size(), walls.size());
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const StandardConfigurator::SurfaceCollider& footprint = *reopened[i]->surfaceCollider();
        EXPECT_EQ(footprint.surface.Get(), &Wall(walls[i])) << "cabinet " << i;
        EXPECT_NEAR(footprint.localPos.x, 0.7f * static_cast<float>(i), 1e-4f) << "cabinet " << i;
        EXPECT_NEAR(footprint.localPos.y, 0.4f, 1e-4f) << "cabinet " << i;
    }
}

TEST_F(CatalogueRoomTest, ADocumentWithoutItsWallsHangsWallProductsOnTheFirstWallAsBefore) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    // Without the member (older documents), and with a wall this room does not have.
    for (const char* wall : {"", R"(,"surfaceIndex":-1)", R"(,"surfaceIndex":3)"}) {
        SCOPED_TRACE(wall);
        Open(std::string(R"({"seriesID":13,"products":[{"productKey":"lunde_wall_cabinet_60",)") +
             R"("localPos":{"x":-1,"y":0.4})" + wall + "}]}");
        const std::vector<KorvanProduct*> reopened = Shown("lunde_wall_cabinet_60");
        ASSERT_EQ(reopened.size(), 1u);
        EXPECT_EQ(reopened[0]->surfaceCollider()->surface.Get(), &Wall("Back"));
        EXPECT_EQ(reopened[0]->surfaceCollider()->localPos, glm::vec2(-1, 0.4f));
    }
}

TEST_F(CatalogueRoomTest, AStackedBoxStaysOnItsCabinetWhenTheRoomIsReopened) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    KorvanProduct& cabinet = OnWall("nordvik_cabinet_80", 0);
    KorvanProduct& box = StackedOn(cabinet, -0.2f);
    Frames(2);
    constexpr float kOnTop = 0.7f + kLegsHeight + StackableDraggable::kGapAboveLegs;
    ASSERT_NEAR(Lift(box), kOnTop, 1e-4f);
    const std::string document = SerializedScene::PackFromScene().ToJson();

    // Opened over the furnished room, as from the gallery, and again into an empty room.
    for (const bool furnished : {true, false}) {
        SCOPED_TRACE(furnished ? "furnished room" : "empty room");
        if (!furnished) {
            for (Product* product : Product::All())
                world.Destroy(product->GetObject());
            Frame();
            SerializedScene read;
            ASSERT_TRUE(SerializedScene::FromJson(document, read));
            read.UnpackToScene(world);
            Frames(2);
        } else {
            Open(document);
        }
        const std::vector<KorvanProduct*> boxes = Shown("nordvik_box_40");
        const std::vector<KorvanProduct*> cabinets = Shown("nordvik_cabinet_80");
        ASSERT_EQ(boxes.size(), 1u);
        ASSERT_EQ(cabinets.size(), 1u);
        EXPECT_NEAR(Lift(*boxes[0]), kOnTop, 1e-4f);
        EXPECT_NEAR(boxes[0]->surfaceCollider()->localPos.x, -0.2f, 1e-4f);
        EXPECT_NEAR(cabinets[0]->surfaceCollider()->localPos.x, 0, 1e-4f);
    }
}

TEST_F(CatalogueRoomTest, ShelvesOfTwoFinishesOnOneCabinetAreSoldSingly) {
    KorvanProduct& cabinet = OnWall("nordvik_cabinet_80", 0);
    KorvanProduct& white = Attach(cabinet, 1, "nordvik_shelf_80");
    KorvanProduct& oak = Attach(cabinet, 2, "nordvik_shelf_80");
    ASSERT_EQ(white.hMaterials.at(0)->id, "10");
    oak.ChangeMaterial(&Finish("31"), 0, false);
    EXPECT_EQ(OrderLines(), (std::vector<std::string>{"1280-10 x1", "1281-10 x1", "1281-31 x1"}));
    // In one finish again they are a pair.
    white.ChangeMaterial(&Finish("31"), 0, false);
    EXPECT_EQ(OrderLines(), (std::vector<std::string>{"1280-10 x1", "1282-31 x1"}));
}

// Erasing, finishing and dragging a cabinet, each undone and redone: the room, its order lines
// and its saved document go back to exactly what they were before and after the action.
class CatalogueUndoTest : public CatalogueRoomTest {
protected:
    // The cabinet at `x` on the back wall with its start legs and a shelf on point 1.
    KorvanProduct& FurnishedCabinet(float x) {
        KorvanProduct& cabinet = OnWall("nordvik_cabinet_80", x);
        Attach(cabinet, 1, "nordvik_shelf_80");
        Frames(2);
        return cabinet;
    }
    // The wall whose object is named so.
    Surface& Wall(const std::string& name) {
        for (Surface* surface : world.FindAll<Surface>()) {
            const Engine::SceneObject* wall = surface->GetObject().GetParent();
            if (wall != nullptr && wall->name == name)
                return *surface;
        }
        ADD_FAILURE() << "the room has no wall " << name;
        return *world.FindAll<Surface>().at(0);
    }
    // A finish chosen for group 0 as the finish selector chooses it: recorded, then applied.
    static void Choose(KorvanProduct& product, const std::string& id) {
        KorvanMaterial* finish = KorvanMaterial::GetFromID(id);
        ASSERT_NE(finish, nullptr) << id;
        RuntimeUndo::Record(std::make_shared<SwapMaterialCommand>(
            product, product.hMaterials.at(0).Get(), finish, 0));
        product.ChangeMaterial(finish, 0, true);
    }
    // What the user sees and buys: every shown product with its finishes, then the order lines.
    std::vector<std::string> Shown() {
        std::vector<std::string> state;
        for (KorvanProduct* product : Product::AllOf<KorvanProduct>()) {
            if (!product->GetObject().IsActiveSelf())
                continue;
            std::string line = product->GetKey();
            for (const Engine::Ref<KorvanMaterial>& finish : product->hMaterials)
                line += " " + (finish ? finish->id : std::string("-"));
            state.push_back(line);
        }
        for (const std::string& line : OrderLines())
            state.push_back("order " + line);
        return state;
    }
    // Where the pointer shows a world point through the room's camera.
    [[nodiscard]] glm::vec2 PixelOf(const glm::vec3& point) const {
        const glm::vec3 screen = Engine::Camera::GetMain(world)->WorldToScreenPoint(point);
        return {screen.x, screen.y};
    }
};

TEST_F(CatalogueUndoTest, AnErasedCabinetComesBackShownPricedAndSavedWithEverythingOnIt) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    KorvanProduct& cabinet = FurnishedCabinet(0);
    const std::vector<KorvanProduct*> parts{&cabinet, On(cabinet, kBasePoint), On(cabinet, 1)};
    ASSERT_NE(parts[1], nullptr);
    ASSERT_NE(parts[2], nullptr);
    const std::vector<std::string> before = Shown();
    ASSERT_EQ(before.size(), 5u) << Joined(before);
    const std::string saved = SerializedScene::PackFromScene().ToJson();

    cabinet.Erase();
    EXPECT_TRUE(Shown().empty()) << Joined(Shown());
    RuntimeUndo::Undo();
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(SerializedScene::PackFromScene().ToJson(), saved);
    for (KorvanProduct* part : parts)
        EXPECT_TRUE(part->GetObject().IsActiveSelf()) << part->GetKey();
    EXPECT_EQ(parts[1]->GetSupportProduct(), &cabinet);
    EXPECT_EQ(parts[2]->GetSupportProduct(), &cabinet);
    RuntimeUndo::Redo();
    EXPECT_TRUE(Shown().empty()) << Joined(Shown());
    RuntimeUndo::Undo();
    EXPECT_EQ(SerializedScene::PackFromScene().ToJson(), saved);
}

TEST_F(CatalogueUndoTest, UndoingTheCabinetsFinishGivesTheShelfItsOwnFinishBack) {
    KorvanProduct& cabinet = FurnishedCabinet(0);
    KorvanProduct& shelf = *On(cabinet, 1);
    const std::vector<std::string> bought = Shown();
    // The shelf in a finish of its own; the cabinet's black then reaches it rerouted to white.
    Choose(shelf, "31");
    const std::vector<std::string> before = Shown();
    Choose(cabinet, "72");
    const std::vector<std::string> after = Shown();
    ASSERT_EQ(shelf.hMaterials.at(0)->id, "10") << Joined(after);

    RuntimeUndo::Undo();
    EXPECT_EQ(Shown(), before);
    RuntimeUndo::Redo();
    EXPECT_EQ(Shown(), after);
    RuntimeUndo::Undo();
    RuntimeUndo::Undo();
    EXPECT_EQ(Shown(), bought);
    RuntimeUndo::Redo();
    RuntimeUndo::Redo();
    EXPECT_EQ(Shown(), after);
}

TEST_F(CatalogueUndoTest, UndoingADragToAnotherWallPutsTheCabinetBackOnItsOwnWall) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    // Near the back wall's left end, whose coordinates lie past the left wall's end.
    KorvanProduct& cabinet = FurnishedCabinet(-2.4f);
    StandardConfigurator::SurfaceCollider& footprint = *cabinet.surfaceCollider();
    Surface& back = Wall("Back");
    Surface& left = Wall("Left");
    ASSERT_EQ(footprint.surface.Get(), &back);
    const glm::vec2 start = footprint.localPos;
    const glm::vec3 startPosition = cabinet.GetTransform().GetPosition();
    const std::vector<std::string> before = Shown();
    const std::string saved = SerializedScene::PackFromScene().ToJson();

    // Pressed on the cabinet, dragged to the middle of the left wall and released there.
    KorvanDraggableSurfaceObject& drag = DragOf(cabinet);
    ui.lastPointerPosition = PixelOf(back.LocalToWorld(start + glm::vec2(0, 0.35f)));
    drag.OnPress(true);
    ui.lastPointerPosition = PixelOf(left.LocalToWorld({0, 0}));
    drag.OnDrag();
    drag.OnPress(false);
    ASSERT_EQ(footprint.surface.Get(), &left);
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);
    const glm::vec2 dropped = footprint.localPos;

    const auto standsOn = [&](Surface& wall, glm::vec2 at) {
        EXPECT_EQ(footprint.surface.Get(), &wall);
        EXPECT_TRUE(wall.HasObject(footprint));
        EXPECT_FALSE((&wall == &back ? left : back).HasObject(footprint));
        EXPECT_NEAR(footprint.localPos.x, at.x, 1e-5f);
        EXPECT_NEAR(footprint.localPos.y, at.y, 1e-5f);
        EXPECT_TRUE(drag.IsValidPosition()) << "inside its wall, clear of everything";
        // The legs and the shelf move with the cabinet.
        for (int id : {kBasePoint, 1}) {
            const KorvanSnapPoint& point = *PointNumbered(cabinet, id);
            EXPECT_LT(glm::distance(On(cabinet, id)->GetTransform().GetPosition(),
                                    point.GetTransform().GetPosition()),
                      1e-4f)
                << id;
        }
    };
    RuntimeUndo::Undo();
    standsOn(back, start);
    EXPECT_LT(glm::distance(cabinet.GetTransform().GetPosition(), startPosition), 1e-4f);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(SerializedScene::PackFromScene().ToJson(), saved);
    RuntimeUndo::Redo();
    standsOn(left, dropped);
}

// Each gallery document of the seed data, loaded into the room with the catalogue.
class GalleryDocumentTest : public CatalogueRoomTest,
                            public ::testing::WithParamInterface<const char*> {
protected:
    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The keys the range's series of that id offers in its categories.
    static std::set<std::string> SeriesProducts(int seriesID) {
        const nlohmann::json range =
            Testing::ReadJsonFile(std::filesystem::path(KORVAN_SERVER_DATA_DIR) / "range.json");
        std::set<std::string> keys;
        for (const nlohmann::json& series : range.at("series")) {
            if (series.at("serieID").get<int>() != seriesID)
                continue;
            for (const nlohmann::json& category : series.at("categories")) {
                for (const nlohmann::json& key : category.at("products"))
                    keys.insert(key.get<std::string>());
            }
        }
        return keys;
    }
    static std::string Describe(const SerializedProduct& record) {
        std::string finishes;
        for (const std::string& id : record.materialKeys)
            finishes += (finishes.empty() ? "" : ",") + id;
        return record.productKey + " [" + finishes + "] on " +
               std::to_string(record.suppProductIndex) + "/" + std::to_string(record.suppAttachId) +
               (record.flipped ? " flipped" : "") + " v" + std::to_string(record.visualToggleIndex);
    }
    // Saved again, the room gives back the document: every product on its support's point or
    // at its place on its wall or floor, in its finishes, nothing added and nothing pushed.
    static void ExpectStandsAsDocumented(const SerializedScene& document) {
        const SerializedScene saved = SerializedScene::PackFromScene();
        ASSERT_EQ(saved.products.size(), document.products.size());
        for (std::size_t i = 0; i < saved.products.size(); ++i) {
            const SerializedProduct& want = document.products[i];
            const SerializedProduct& got = saved.products[i];
            EXPECT_EQ(Describe(got), Describe(want)) << "record " << i;
            EXPECT_NEAR(got.localPos.x, want.localPos.x, 1e-3f) << "record " << i;
            EXPECT_NEAR(got.localPos.y, want.localPos.y, 1e-3f) << "record " << i;
        }
        EXPECT_EQ(saved.drivers, document.drivers);
        EXPECT_EQ(saved.faders, document.faders);

        for (Product* product : Product::All()) {
            StandardConfigurator::SurfaceCollider* footprint = product->surfaceCollider();
            if (footprint == nullptr || !footprint->surface)
                continue;
            const Engine::Rect bounds = footprint->surface->ToRect();
            const Engine::Rect& own = footprint->rect;
            EXPECT_TRUE(own.xMin() >= bounds.xMin() - 1e-4f &&
                        own.xMax() <= bounds.xMax() + 1e-4f &&
                        own.yMin() >= bounds.yMin() - 1e-4f && own.yMax() <= bounds.yMax() + 1e-4f)
                << product->GetObject().name << " reaches outside its surface";
            EXPECT_TRUE(footprint->GetCollisions(false).empty())
                << product->GetObject().name << " overlaps a neighbour";
        }
    }
};

TEST_P(GalleryDocumentTest, LoadsWithoutWarningsAndEveryProductStandsWhereTheDocumentSays) {
    const std::string path = std::string(KORVAN_SERVER_DATA_DIR) + "/scenes/" + GetParam();
    SerializedScene document;
    ASSERT_TRUE(SerializedScene::FromJson(ReadText(path), document)) << path;
    ASSERT_FALSE(document.products.empty());
    const std::set<std::string> offered = SeriesProducts(document.seriesID);
    for (const SerializedProduct& record : document.products)
        EXPECT_EQ(offered.count(record.productKey), 1u)
            << record.productKey << " is not a product of series " << document.seriesID;

    Testing::LogCapture log;
    document.UnpackToScene(world);
    Frames(2);
    EXPECT_TRUE(log.Warnings().empty() && log.Errors().empty())
        << Joined(log.Warnings()) << Joined(log.Errors());

    ExpectStandsAsDocumented(document);
}

TEST_P(GalleryDocumentTest, ReopenedOverItselfEveryProductStaysWhereTheDocumentSays) {
    const std::string text =
        ReadText(std::string(KORVAN_SERVER_DATA_DIR) + "/scenes/" + GetParam());
    SerializedScene document;
    ASSERT_TRUE(SerializedScene::FromJson(text, document));
    document.UnpackToScene(world);
    Frames(2);
    // The products of the first opening are still there, on their way out, while the second
    // one places and grounds its own.
    Open(text);
    ExpectStandsAsDocumented(document);
}

INSTANTIATE_TEST_SUITE_P(Gallery, GalleryDocumentTest,
                         ::testing::Values("nordvik-living.json", "nordvik-hall.json",
                                           "lunde-study.json"),
                         [](const ::testing::TestParamInfo<const char*>& document) {
                             std::string name = document.param;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace
