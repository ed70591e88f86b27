#pragma once
// A world for UI tests: the platform's types and the caller's registered, the fixtures of one
// folder of tests/data (tests/data/ui by default) loaded through the asset loader, a 1280 x 720
// screen (one virtual pixel per screen pixel) and pointer gestures that each run one frame.

#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace Testing {

class UiScene : public TestWorld {
public:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 720;

    // `registerTypes` runs before the fixtures load, so they may name the caller's types.
    explicit UiScene(const std::string& dataFolder = "ui",
                     const std::function<void()>& registerTypes = {})
        : fixtureFolder(std::string(KORVAN_TEST_DATA_DIR) + "/" + dataFolder) {
        Engine::RegisterPlatformTypes();
        if (registerTypes) {
            registerTypes();
        }
        const Engine::AssetLoadResult loaded = assets.LoadFolder(fixtureFolder);
        EXPECT_TRUE(loaded) << loaded.ToString();
        input.SetScreenSize(kScreenWidth, kScreenHeight);
    }

    // Instantiates a layout and runs one frame, so that its layouts and anchors settle.
    Engine::SceneObject& Open(const std::string& layout) {
        const Engine::SceneObject* source = assets.FindTemplate(layout);
        if (!source) {
            ADD_FAILURE() << "no layout named " << layout;
            return world.CreateObject("missing");
        }
        root = &world.Instantiate(*source);
        Frame();
        return *root;
    }

    // An object of the open layout by its path from the root.
    [[nodiscard]] Engine::SceneObject& At(const std::string& path) const {
        Engine::SceneObject* found = root ? root->Find(path) : nullptr;
        if (!found) {
            // Thrown so that the test stops with the reason instead of using a missing object.
            throw std::runtime_error("no object " + path + " in the open layout");
        }
        return *found;
    }
    template <class T>
    [[nodiscard]] T& Get(const std::string& path) const {
        T* component = At(path).GetComponent<T>();
        if (!component) {
            throw std::runtime_error(path + " has no " + T::kTypeName);
        }
        return *component;
    }

    void MoveTo(glm::vec2 pixel) {
        input.MoveTo(pixel.x, pixel.y);
        Frame();
    }
    void Press(glm::vec2 pixel) {
        input.MoveTo(pixel.x, pixel.y);
        input.Press(0);
        Frame();
    }
    void Release() {
        input.Release(0);
        Frame();
    }
    // Down and up in one frame.
    void Click(glm::vec2 pixel) {
        input.MoveTo(pixel.x, pixel.y);
        input.Press(0);
        input.Release(0);
        Frame();
    }
    void Wheel(glm::vec2 pixel, float amount) {
        input.MoveTo(pixel.x, pixel.y);
        input.Wheel(0, amount);
        Frame();
    }

    // The folder the fixtures were loaded from.
    [[nodiscard]] const std::string& DataFolder() const { return fixtureFolder; }

    std::string fixtureFolder;
    Engine::AssetDatabase assets;
    Engine::SceneObject* root = nullptr;
};

}  // namespace Testing
