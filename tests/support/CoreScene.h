#pragma once
// A configurator scene for core tests: a test world with a main camera at a known pose, a click
// manager, and the authored fixtures of tests/data/core loaded through the asset loader.

#include <string>

#include <gtest/gtest.h>

#include "core/ClickManager.h"
#include "core/CoreTypes.h"
#include "core/Draggable.h"
#include "core/Product.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"
#include "undo/RuntimeUndo.h"

namespace Testing {

class CoreScene : public TestWorld {
public:
    // The camera stands 3 m in front of the origin, 1.2 m up, looking along +Z, 60 degrees
    // vertical field of view, on a 1280 x 720 screen.
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 720;

    CoreScene() {
        StandardConfigurator::RegisterCoreTypes();
        const Engine::AssetLoadResult loaded =
            assets.LoadFolder(std::string(KORVAN_TEST_DATA_DIR) + "/core");
        EXPECT_TRUE(loaded) << loaded.ToString();

        Engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.transform.SetLocalPosition({0, 1.2f, -3});
        camera = &cameraObject.AddComponent<Engine::Camera>();
        camera->isMain = true;
        camera->SetPixelSize(kScreenWidth, kScreenHeight);

        clickManager =
            &world.CreateObject("ClickManager").AddComponent<StandardConfigurator::ClickManager>();
        input.SetDpi(100);
        input.SetScreenSize(kScreenWidth, kScreenHeight);
    }

    [[nodiscard]] const Engine::SceneObject& Template(const std::string& name) const {
        const Engine::SceneObject* found = assets.FindTemplate(name);
        if (!found) {
            ADD_FAILURE() << "no template named " << name;
            static const Engine::SceneObject missing("missing");
            return missing;
        }
        return *found;
    }

    // Instantiates a template and sets its product's source template, as every product path
    // does. Returns the new product (or none when the template has no product).
    StandardConfigurator::Product* Place(const std::string& templateName,
                                         Engine::SceneObject* parent = nullptr) {
        const Engine::SceneObject& source = Template(templateName);
        Engine::SceneObject& copy = world.Instantiate(source, parent);
        auto* product = copy.GetComponent<StandardConfigurator::Product>();
        if (product) {
            product->sourceTemplate = source.GetComponent<StandardConfigurator::Product>();
        }
        return product;
    }

    // The pixel where a world point appears on the screen.
    [[nodiscard]] glm::vec2 ScreenOf(const glm::vec3& point) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(point);
        return {screen.x, screen.y};
    }

    // Pointer gestures, each followed by one frame.
    void PressAt(glm::vec2 pixel) {
        input.MoveTo(pixel.x, pixel.y);
        ui.lastPointerPosition = pixel;
        input.Press(0);
        Frame();
    }
    void MoveTo(glm::vec2 pixel) {
        input.MoveTo(pixel.x, pixel.y);
        ui.lastPointerPosition = pixel;
        Frame();
    }
    void Release() {
        input.Release(0);
        Frame();
    }

    Engine::AssetDatabase assets;
    Engine::Camera* camera = nullptr;
    StandardConfigurator::ClickManager* clickManager = nullptr;
};

}  // namespace Testing
