#pragma once
// A furniture scene for tests: the core scene's world with the fixtures of tests/data/furniture
// loaded, the resource lookup reading them and the scene, and an enabled dealer whose excluded
// finishes a test may set.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/DraggableSnap.h"
#include "core/ResourceLookup.h"
#include "core/SnapPoint.h"
#include "furniture/KorvanProduct.h"
#include "platform/authored/AssetDatabase.h"
#include "server/Dealer.h"
#include "support/TestWorld.h"
#include "undo/RuntimeUndo.h"

namespace Testing {

class FurnitureScene : public TestWorld {
public:
    // `folder` names the fixture folder below tests/data.
    explicit FurnitureScene(const std::string& folder = "furniture") {
        StandardConfigurator::RegisterCoreTypes();
        StandardConfigurator::RegisterResourceLookupTypes();
        Furniture::RegisterFurnitureTypes();
        const Engine::AssetLoadResult loaded =
            assets.LoadFolder(std::string(KORVAN_TEST_DATA_DIR) + "/" + folder);
        EXPECT_TRUE(loaded) << loaded.ToString();
        StandardConfigurator::ResourceLookup::SetSources({&assets, &world});
        StandardConfigurator::ResourceLookup::Initialize();
        dealer.data.emplace();
        dealer.Enable({});
    }

    void ExcludeFinishes(std::vector<std::string> nameKeys) {
        dealer.data->materialExcludes = std::move(nameKeys);
        dealer.data->AfterRead();
    }

    [[nodiscard]] Furniture::KorvanMaterial& Finish(const std::string& id) const {
        Furniture::KorvanMaterial* found =
            assets.FindAsset<Furniture::KorvanMaterial>("finish/" + id);
        EXPECT_NE(found, nullptr) << "no finish " << id;
        return *found;
    }
    [[nodiscard]] Furniture::KorvanProduct& TemplateProduct(const std::string& name) const {
        const Engine::SceneObject* found = assets.FindTemplate(name);
        EXPECT_NE(found, nullptr) << "no template " << name;
        return *found->GetComponent<Furniture::KorvanProduct>();
    }

    // Instantiates a template with its source template set, as every product path does.
    Furniture::KorvanProduct& Place(const std::string& templateName) {
        Furniture::KorvanProduct& source = TemplateProduct(templateName);
        auto& product =
            *world.Instantiate(source.GetObject()).GetComponent<Furniture::KorvanProduct>();
        product.sourceTemplate = &source;
        return product;
    }
    // A new shelf on the cabinet's point of that name.
    Furniture::KorvanProduct& PlaceShelfOn(Furniture::KorvanProduct& cabinet,
                                           const std::string& pointName) {
        Furniture::KorvanProduct& shelf = Place("furniture_shelf");
        auto* point =
            cabinet.GetObject().Find(pointName)->GetComponent<StandardConfigurator::SnapPoint>();
        EXPECT_TRUE(shelf.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(point));
        return shelf;
    }

    Engine::AssetDatabase assets;
    Server::Dealer dealer;
};

}  // namespace Testing
