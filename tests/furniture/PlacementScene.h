#pragma once
// A scene for the furniture placement rules: the core scene's camera, click manager and pointer
// gestures, with the placement fixtures of tests/data/furniture and a wall 3 m in front of the
// camera, and a popup that records what it is asked to show.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ResourceLookup.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "furniture/KorvanProduct.h"
#include "furniture/MessagePopup.h"
#include "platform/authored/AssetDatabase.h"
#include "support/CoreScene.h"

namespace Testing {

class RecordingPopup : public Furniture::MessagePopup {
public:
    struct Shown {
        std::string title, text, ok;
    };
    RecordingPopup() { Register(this); }
    ~RecordingPopup() override { Unregister(this); }
    RecordingPopup(const RecordingPopup&) = delete;
    RecordingPopup& operator=(const RecordingPopup&) = delete;

    void ShowMessage(const std::string& title, const std::string& text,
                     const std::string& ok) override {
        shown.push_back({title, text, ok});
    }
    std::vector<Shown> shown;
};

class PlacementScene : public CoreScene, public ::testing::Test {
public:
    PlacementScene() {
        StandardConfigurator::RegisterResourceLookupTypes();
        Furniture::RegisterFurnitureTypes();
        const Engine::AssetLoadResult loaded =
            furniture.LoadFolder(std::string(KORVAN_TEST_DATA_DIR) + "/furniture");
        EXPECT_TRUE(loaded) << loaded.ToString();
        wall = world.Instantiate(*furniture.FindTemplate("placement_wall"))
                   .GetComponent<StandardConfigurator::Surface>();
    }

    // Instantiates a template with its source template set, as every product path does.
    Furniture::KorvanProduct& Add(const std::string& templateName) {
        const Engine::SceneObject* source = furniture.FindTemplate(templateName);
        EXPECT_NE(source, nullptr) << "no template " << templateName;
        auto& product = *world.Instantiate(*source).GetComponent<Furniture::KorvanProduct>();
        product.sourceTemplate = source->GetComponent<Furniture::KorvanProduct>();
        return product;
    }
    // A surface product on the wall at `localPos` (its footprint's bottom centre, metres from
    // the wall's centre).
    Furniture::KorvanProduct& AddOnWall(const std::string& templateName, glm::vec2 localPos) {
        Furniture::KorvanProduct& product = Add(templateName);
        StandardConfigurator::SurfaceCollider* footprint = product.surfaceCollider();
        footprint->SetSurface(wall);
        footprint->SetPosition(localPos);
        return product;
    }
    // The wall's lower edge in its own coordinates.
    [[nodiscard]] float WallBottom() const { return -wall->extents().y; }

    // Presses empty space and hands the press to `clickable`, as a spawner or a parent does.
    void HandPressTo(StandardConfigurator::IClickable& clickable) {
        PressAt({5, 5});
        clickManager->SimulateClick({&clickable});
    }
    [[nodiscard]] glm::vec2 ScreenOfObject(const Engine::Component& component) const {
        return ScreenOf(component.GetTransform().GetPosition());
    }

    Engine::AssetDatabase furniture;
    StandardConfigurator::Surface* wall = nullptr;
    RecordingPopup popup;
};

}  // namespace Testing
