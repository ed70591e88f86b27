#pragma once
// The core test scene with helpers for snap points and snap modules: the cabinet, shelf, rod,
// frame, rack and twin fixtures of tests/data/core/snap.

#include <string>

#include <gtest/gtest.h>

#include "core/DraggableSnap.h"
#include "core/Product.h"
#include "core/SnapPoint.h"
#include "platform/scene/World.h"
#include "support/CoreScene.h"

namespace Testing {

class SnapTestScene : public ::testing::Test, public CoreScene {
protected:
    // A pixel where nothing of the fixtures stands, to start presses that hit nothing.
    static constexpr glm::vec2 kEmptyCorner{5, 5};

    static StandardConfigurator::SnapPoint& PointOf(StandardConfigurator::Product& product,
                                                    const std::string& path) {
        Engine::SceneObject* object = product.GetObject().Find(path);
        auto* point = object ? object->GetComponent<StandardConfigurator::SnapPoint>() : nullptr;
        if (point == nullptr) {
            ADD_FAILURE() << "no snap point at " << path;
            static StandardConfigurator::SnapPoint missing;
            return missing;
        }
        return *point;
    }

    static StandardConfigurator::DraggableSnap& ModuleOf(StandardConfigurator::Product& product) {
        return *product.GetComponent<StandardConfigurator::DraggableSnap>();
    }

    // A module as the product menu creates it: hidden until the drag finds it a place.
    StandardConfigurator::DraggableSnap& SpawnModule(const std::string& templateName) {
        StandardConfigurator::Product* product = Place(templateName);
        product->GetObject().SetActive(false);
        auto& module = ModuleOf(*product);
        module.spawning = true;
        return module;
    }

    // Presses empty space and hands the press to the module, as a spawner or a parent does.
    void HandPressTo(StandardConfigurator::DraggableSnap& module) {
        PressAt(kEmptyCorner);
        clickManager->SimulateClick({&module});
    }

    using CoreScene::ScreenOf;
    [[nodiscard]] glm::vec2 ScreenOf(const StandardConfigurator::SnapPoint& point) const {
        return CoreScene::ScreenOf(point.GetTransform().GetPosition());
    }

    [[nodiscard]] static bool IsAlive(const Engine::Ref<StandardConfigurator::Product>& product) {
        return static_cast<bool>(product);
    }
};

}  // namespace Testing
