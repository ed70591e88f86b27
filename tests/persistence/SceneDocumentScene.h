#pragma once
// A room for scene-document tests: the furniture scene on the fixtures of tests/data/persistence
// (a wall and a floor, a floor cabinet with two shelf points, the second mirrored, a shelf and a
// wall board) and a dealer with two series.

#include <string>

#include <gtest/gtest.h>

#include "core/DraggableSnap.h"
#include "core/Product.h"
#include "core/SnapPoint.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "core/SurfaceType.h"
#include "furniture/FurnitureScene.h"
#include "furniture/KorvanProduct.h"
#include "persistence/ExternalSceneIDLoader.h"
#include "platform/scene/SceneObject.h"
#include "server/Dealer.h"

namespace Testing {

class SceneDocumentScene : public FurnitureScene {
public:
    static constexpr int kCabinetSeries = 5;
    static constexpr int kBoardSeries = 6;

    SceneDocumentScene() : FurnitureScene("persistence") {
        Persistence::RegisterSceneDocumentTypes();
        dealer.data->series = {Series(kCabinetSeries, "SERIE_CABINETS", {"FLOOR_CABINET", "SHELF"}),
                               Series(kBoardSeries, "SERIE_BOARDS", {"WALL_BOARD"})};
    }

    static Server::DealerData::Series Series(int id, std::string key,
                                             std::vector<std::string> products) {
        Server::DealerData::Series series;
        series.serieID = id;
        series.key = std::move(key);
        Server::DealerData::Category category;
        category.key = "CATEGORY";
        for (std::string& each : products)
            category.products.push_back({std::move(each), {}});
        series.categories.push_back(std::move(category));
        return series;
    }

    Engine::SceneObject& Room() { return world.Instantiate(*assets.FindTemplate("scene_room")); }

    // A product of a sliding template on the first surface of the room that accepts it.
    Furniture::KorvanProduct& PlaceOnRoom(const std::string& templateName, glm::vec2 position) {
        Furniture::KorvanProduct& product = Place(templateName);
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
    static StandardConfigurator::SnapPoint& Point(Furniture::KorvanProduct& cabinet,
                                                  const std::string& name) {
        return *cabinet.GetObject().Find(name)->GetComponent<StandardConfigurator::SnapPoint>();
    }
    // A new shelf of this folder on the cabinet's point of that name.
    Furniture::KorvanProduct& AttachShelf(Furniture::KorvanProduct& cabinet,
                                          const std::string& pointName) {
        Furniture::KorvanProduct& shelf = Place("scene_shelf");
        EXPECT_TRUE(shelf.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(
            &Point(cabinet, pointName)));
        return shelf;
    }
    // The products of the scene that are saved: active, with a key.
    [[nodiscard]] static std::vector<Furniture::KorvanProduct*> LiveProducts() {
        std::vector<Furniture::KorvanProduct*> live;
        for (StandardConfigurator::Product* product : StandardConfigurator::Product::All()) {
            auto* furniture = dynamic_cast<Furniture::KorvanProduct*>(product);
            if (furniture != nullptr && furniture->GetKey() != "ignore" &&
                furniture->GetObject().IsActiveInHierarchy() &&
                !furniture->GetObject().IsDestroyRequested())
                live.push_back(furniture);
        }
        return live;
    }
};

}  // namespace Testing
