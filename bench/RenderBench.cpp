// One rendered frame of a furnished room headless at 1280 x 720: floor, three walls and 50 box
// products in five finishes, through the GL ES renderer (software rendering on machines without
// a GPU). Each frame is waited for by reading one pixel back.

#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/codec/Image.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/World.h"

namespace {

constexpr int kProductCount = 50;

struct RenderRoom {
    std::vector<std::unique_ptr<Engine::Material>> finishes;
    Engine::World world;
    Engine::Camera* camera = nullptr;

    RenderRoom() {
        const Engine::Color colors[] = {{0.88f, 0.86f, 0.80f, 1},
                                        {0.55f, 0.42f, 0.30f, 1},
                                        {0.25f, 0.45f, 0.65f, 1},
                                        {0.80f, 0.12f, 0.10f, 1},
                                        {0.30f, 0.30f, 0.32f, 1}};
        for (const Engine::Color& color : colors) {
            finishes.push_back(std::make_unique<Engine::Material>());
            finishes.back()->color = color;
        }
        Add(Engine::MeshShape::Plane(10, 10), 1, {0, 0, 0}, 0);
        Add(Engine::MeshShape::Quad(10, 3), 0, {0, 1.5f, 5}, 0);
        Add(Engine::MeshShape::Quad(10, 3), 0, {-5, 1.5f, 0}, -90);
        Add(Engine::MeshShape::Quad(10, 3), 0, {5, 1.5f, 0}, 90);
        std::mt19937 random(20240611u);
        std::uniform_real_distribution<float> place(-4.0f, 4.0f);
        std::uniform_real_distribution<float> size(0.3f, 1.2f);
        for (int i = 0; i < kProductCount; ++i) {
            const glm::vec3 extent(size(random), size(random), size(random) * 0.6f);
            Add(Engine::MeshShape::Box(extent), 2 + i % 3,
                {place(random), extent.y * 0.5f, place(random) + 0.5f}, 0);
        }
        Engine::SceneObject& eye = world.CreateObject("Camera");
        eye.transform.SetPositionAndRotation({0, 2.2f, -6.5f},
                                             Engine::Rotation::FromEuler({15, 0, 0}));
        camera = &eye.AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->SetPixelSize(1280, 720);
    }

    void Add(const Engine::MeshShape& shape, int finish, const glm::vec3& position, float yaw) {
        Engine::SceneObject& object = world.CreateObject("Part");
        object.transform.SetPositionAndRotation(position, Engine::Rotation::FromEuler({0, yaw, 0}));
        auto& renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer.mesh = shape;
        renderer.sharedMaterials = {finishes[static_cast<std::size_t>(finish)].get()};
    }
};

void RenderedFrame(benchmark::State& state) {
    Engine::GlRenderer::CreateResult created = Engine::GlRenderer::Create();
    if (!created) {
        state.SkipWithError(created.error.c_str());
        return;
    }
    RenderRoom room;
    Engine::Image onePixel(1, 1, 3);
    for (auto _ : state) {
        created.renderer->Render(*room.camera);
        benchmark::DoNotOptimize(created.renderer->ReadPixels(nullptr, 640, 360, onePixel));
    }
    state.SetLabel(created.renderer->GetDescription());
}
BENCHMARK(RenderedFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
