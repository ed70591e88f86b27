#pragma once
// A core scene per test for the product group's tests, with helpers that build the authored
// furniture of tests/data/core/product (a room floor, a cabinet with a top surface and a shelf
// point, a shelf with a hook point, a hook, a vase) and check that no registry outlives the
// scene.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ClickManager.h"
#include "core/Draggable.h"
#include "core/DraggableSnap.h"
#include "core/IClickable.h"
#include "core/Product.h"
#include "core/SnapPoint.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "support/CoreScene.h"
#include "undo/RuntimeUndo.h"

namespace Testing {

// Writes "tag.press", "tag.release", "tag.click" and "tag.drag" into a journal.
class ClickRecorder : public Engine::Component, public StandardConfigurator::IClickable {
    KORVAN_OBJECT(ClickRecorder, Engine::Component)
public:
    std::string tag;
    std::vector<std::string>* journal = nullptr;

    void OnPress(bool isDown) override { Note(isDown ? "press" : "release"); }
    void OnClick() override { Note("click"); }
    void OnDrag() override { Note("drag"); }

private:
    void Note(const char* what) {
        if (journal)
            journal->push_back(tag + "." + what);
    }
};

// The furniture of one test: a cabinet on the room floor, a vase on its top, a shelf at its
// shelf point and a hook under the shelf.
struct Furniture {
    StandardConfigurator::Surface* floor = nullptr;
    StandardConfigurator::Product* cabinet = nullptr;
    StandardConfigurator::Product* vase = nullptr;
    StandardConfigurator::Product* shelf = nullptr;
    StandardConfigurator::Product* hook = nullptr;
};

class ProductFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene.emplace();
        ASSERT_TRUE(StandardConfigurator::Product::All().empty());
        ASSERT_TRUE(StandardConfigurator::SnapPoint::All().empty());
    }
    void TearDown() override {
        scene.reset();
        EXPECT_TRUE(StandardConfigurator::Product::All().empty());
        EXPECT_TRUE(StandardConfigurator::SnapPoint::All().empty());
        EXPECT_FALSE(StandardConfigurator::ClickManager::instance);
        EXPECT_FALSE(StandardConfigurator::Draggable::current);
        EXPECT_TRUE(StandardConfigurator::RuntimeUndo::undoHistory.empty());
        EXPECT_TRUE(StandardConfigurator::RuntimeUndo::redoHistory.empty());
    }

    [[nodiscard]] CoreScene& S() { return *scene; }
    [[nodiscard]] Engine::World& W() { return scene->world; }

    StandardConfigurator::Surface* RoomFloor() {
        Engine::SceneObject& floor = W().Instantiate(S().Template("product_room_floor"));
        return floor.GetComponent<StandardConfigurator::Surface>();
    }
    StandardConfigurator::Product* OnSurface(const std::string& templateName,
                                             StandardConfigurator::Surface& surface,
                                             glm::vec2 position) {
        StandardConfigurator::Product* product = S().Place(templateName);
        StandardConfigurator::SurfaceCollider* footprint = product->surfaceCollider();
        footprint->SetSurface(&surface);
        footprint->SetPosition(position);
        return product;
    }
    static StandardConfigurator::SnapPoint* PointOf(StandardConfigurator::Product& product,
                                                    const std::string& path) {
        Engine::SceneObject* object = product.GetObject().Find(path);
        return object ? object->GetComponent<StandardConfigurator::SnapPoint>() : nullptr;
    }
    static StandardConfigurator::Surface* SurfaceOf(StandardConfigurator::Product& product,
                                                    const std::string& path) {
        Engine::SceneObject* object = product.GetObject().Find(path);
        return object ? object->GetComponent<StandardConfigurator::Surface>() : nullptr;
    }
    static StandardConfigurator::DraggableSnap& SnapOf(StandardConfigurator::Product& product) {
        return *dynamic_cast<StandardConfigurator::DraggableSnap*>(product.draggable());
    }
    StandardConfigurator::Product* AtPoint(const std::string& templateName,
                                           StandardConfigurator::SnapPoint& point) {
        StandardConfigurator::Product* product = S().Place(templateName);
        EXPECT_TRUE(SnapOf(*product).SetPoint(&point));
        return product;
    }

    Furniture BuildFurniture(glm::vec2 cabinetPosition = {0, 0}) {
        Furniture f;
        f.floor = RoomFloor();
        f.cabinet = OnSurface("product_cabinet", *f.floor, cabinetPosition);
        f.vase = OnSurface("product_vase", *SurfaceOf(*f.cabinet, "top"), {0, 0});
        f.shelf = AtPoint("product_shelf", *PointOf(*f.cabinet, "shelf_point"));
        f.hook = AtPoint("product_hook", *PointOf(*f.shelf, "hook_point"));
        return f;
    }

    std::optional<CoreScene> scene;
};

}  // namespace Testing
