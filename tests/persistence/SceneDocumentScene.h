#pragma once
// A room for scene-document tests: the fixtures of tests/data/persistence (a wall and a floor, a
// floor cabinet with two shelf points, the second mirrored, a shelf and a wall board), the
// resource lookup reading them, and an enabled dealer with two series.

#include <string>

#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/DraggableSnap.h"
#include "core/Product.h"
#include "core/SnapPoint.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "core/SurfaceType.h"
#include "furniture/KorvanProduct.h"
#include "persistence/ExternalSceneIDLoader.h"
#include "persistence/ResourceLookup.h"
#include "platform/reflect/AssetDatabase.h"
#include "platform/scene/SceneObject.h"
#include "server/Dealer.h"
#include "support/TestWorld.h"
#include "undo/RuntimeUndo.h"

namespace Testing {

class SceneDocumentScene : public TestWorld {
public:
    static constexpr int kCabinetSeries = 5;
    static constexpr int kBoardSeries = 6;

    SceneDocumentScene() {
        StandardConfigurator::RegisterCoreTypes();
        RegisterResourceLookupTypes();
        RegisterFurnitureTypes();
        RegisterSceneDocumentTypes();
        const Engine::AssetLoadResult loaded =
            assets.LoadFolder(std::string(KORVAN_TEST_DATA_DIR) + "/persistence");
        EXPECT_TRUE(loaded) << loaded.ToString();
        ResourceLookup::SetSources({&assets, &world});
        ResourceLookup::Initialize();
        dealer.data.emplace();
        dealer.data->series = {Series(kCabinetSeries, "SERIE_CABINETS", {"FLOOR_CABINET", "SHELF"}),
                               Series(kBoardSeries, "SERIE_BOARDS", {"WALL_BOARD"})};
        dealer.Enable({});
        DealerData::Series::SetCurrent(nullptr);
        StandardConfigurator::RuntimeUndo::ClearHistory(true, true);
    }
    ~SceneDocumentScene() {
        StandardConfigurator::RuntimeUndo::ClearHistory(true, true);
        DealerData::Series::SetCurrent(nullptr);
        ResourceLookup::Reset();
    }

    static DealerData::Series Series(int id, std::string key, std::vector<std::string> products) {
        DealerData::Series series;
        series.serieID = id;
        series.key = std::move(key);
        DealerData::Category category;
        category.key = "CATEGORY";
        for (std::string& each : products)
            category.products.push_back({std::move(each), {}});
        series.categories.push_back(std::move(category));
        return series;
    }

    Engine::SceneObject& Room() {
        return world.Instantiate(*assets.FindTemplate("scene_room"));
    }

    KorvanProduct& Place(const std::string& templateName) {
        const Engine::SceneObject* source = assets.FindTemplate(templateName);
        EXPECT_NE(source, nullptr) << "no template " << templateName;
        auto& product = *world.Instantiate(*source).GetComponent<KorvanProduct>();
        product.sourceTemplate = source->GetComponent<KorvanProduct>();
        return product;
    }
    // A product of a sliding template on the first surface of the room that accepts it.
    KorvanProduct& PlaceOnRoom(const std::string& templateName, glm::vec2 position) {
        KorvanProduct& product = Place(templateName);
        auto* footprint = product.surfaceCollider();
        for (auto* surface : world.FindAll<StandardConfigurator::Surface>()) {
            if (footprint->Accepts(surface->surfaceType.Get())) {
                footprint->SetSurface(surface);
                break;
            }
        }
        footprint->SetPosition(position);
        return product;
    }
    static StandardConfigurator::SnapPoint& Point(KorvanProduct& cabinet, const std::string& name) {
        return *cabinet.GetObject().Find(name)->GetComponent<StandardConfigurator::SnapPoint>();
    }
    KorvanProduct& PlaceShelfOn(KorvanProduct& cabinet, const std::string& pointName) {
        KorvanProduct& shelf = Place("scene_shelf");
        EXPECT_TRUE(shelf.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(
            &Point(cabinet, pointName)));
        return shelf;
    }
    [[nodiscard]] KorvanMaterial* Finish(const std::string& id) const {
        return assets.FindAsset<KorvanMaterial>("finish/" + id);
    }

    // The products of the scene that are saved: active, with a key.
    [[nodiscard]] static std::vector<KorvanProduct*> LiveProducts() {
        std::vector<KorvanProduct*> live;
        for (StandardConfigurator::Product* product : StandardConfigurator::Product::all) {
            auto* furniture = dynamic_cast<KorvanProduct*>(product);
            if (furniture != nullptr && furniture->GetKey() != "ignore" &&
                furniture->GetObject().IsActiveInHierarchy() &&
                !furniture->GetObject().IsDestroyRequested())
                live.push_back(furniture);
        }
        return live;
    }

    Engine::AssetDatabase assets;
    Dealer dealer;
};

}  // namespace Testing
