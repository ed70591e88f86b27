#include "platform/render/WorldRendering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codec/Image.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace {

// Notes the cameras it is asked to draw, by object name.
class NamingRenderer final : public Engine::Renderer {
public:
    void Render(const Engine::Camera& camera) override { drawn.push_back(camera.GetObject().name); }
    bool ReadPixels(const Engine::RenderTarget*, int, int, Engine::Image&) override {
        return false;
    }
    void Release(const Engine::RenderTarget&) override {}
    [[nodiscard]] std::string_view GetName() const override { return "naming"; }

    std::vector<std::string> drawn;
};

TEST(WorldRenderingTest, EachFrameDrawsTheActiveCamerasByDepth) {
    Engine::World world;
    NamingRenderer renderer;
    Engine::WorldRendering::Of(world).SetRenderer(&renderer);
    const auto addCamera = [&world](const char* name, float depth) -> Engine::Camera& {
        Engine::Camera& camera = world.CreateObject(name).AddComponent<Engine::Camera>();
        camera.depth = depth;
        return camera;
    };
    addCamera("Ui", 10);
    addCamera("Room", 0);
    addCamera("Overlay", 10);
    addCamera("Off", -5).SetEnabled(false);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(renderer.drawn, (std::vector<std::string>{"Room", "Ui", "Overlay"}));
    Engine::WorldRendering::Of(world).SetRenderer(nullptr);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(renderer.drawn.size(), 3u);
    EXPECT_EQ(Engine::WorldRendering::Of(world).GetRenderer().GetName(), "none");
}

TEST(WorldRenderingTest, TheNoneBackendReadsBackBlack) {
    Engine::NullRenderer none;
    Engine::Image picture(4, 2, 3);
    picture.Pixel(1, 1)[0] = 99;
    EXPECT_TRUE(none.ReadPixels(nullptr, 0, 0, picture));
    for (const std::uint8_t value : picture.Pixels()) {
        ASSERT_EQ(value, 0);
    }
}

}  // namespace
