// A drag frame of a wall cabinet among 50 to 800 neighbours (the argument) on its wall: the pointer
// sweeps back and forth across the grid, so the dragged footprint keeps meeting neighbours to snap
// against.

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec2.hpp>

#include "core/ClickManager.h"
#include "core/CoreTypes.h"
#include "core/DraggableSurfaceObject.h"
#include "core/Product.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "core/SurfaceType.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/UiQueryService.h"

namespace {

using namespace StandardConfigurator;

constexpr int kColumns = 10;
constexpr int kPathLength = 240;
constexpr double kFrameTime = 1.0 / 60.0;

// The pointer position the drag reads; no widget is ever under it.
class PointerOnlyUi final : public Engine::UiQueries {
public:
    glm::vec2 pointer{0, 0};
    [[nodiscard]] Engine::SceneObject* GetSelectedObject() const override { return nullptr; }
    [[nodiscard]] Engine::SceneObject* GetHoveredObject() const override { return nullptr; }
    [[nodiscard]] Engine::SceneObject* GetFallThroughObject() const override { return nullptr; }
    [[nodiscard]] Engine::SceneObject* GetUiRoot() const override { return nullptr; }
    [[nodiscard]] bool HasUiRootAncestor(const Engine::SceneObject&) const override {
        return false;
    }
    [[nodiscard]] glm::vec2 GetLastPointerPosition() const override { return pointer; }
};

struct WallScene {
    Engine::ScriptedInput input;
    PointerOnlyUi ui;
    std::unique_ptr<SurfaceType> wallType = std::make_unique<SurfaceType>();
    Engine::World world;
    Engine::Camera* camera = nullptr;
    Surface* wall = nullptr;
    DraggableSurfaceObject* dragged = nullptr;
    std::vector<glm::vec2> path;
    std::size_t step = 0;

    explicit WallScene(int neighbours) {
        Engine::Log::SetEchoToStandardError(false);
        RegisterCoreTypes();
        Engine::Input::Of(world).SetSource(&input);
        world.GetExtension<Engine::UiQueryService>().Install(&ui);

        Engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.transform.SetLocalPosition({0, 0, -6});
        camera = &cameraObject.AddComponent<Engine::Camera>();
        camera->isMain = true;
        camera->SetPixelSize(1280, 720);
        world.CreateObject("ClickManager").AddComponent<ClickManager>();
        input.SetDpi(100);
        input.SetScreenSize(1280, 720);

        Engine::SceneObject& wallObject = world.CreateObject("Wall");
        wall = &wallObject.AddComponent<Surface>();
        // Rows past the fifth go above the dragged cabinet's row; the wall grows to hold them.
        const int rows = neighbours / kColumns;
        wall->size = {12, 4 + 1.4f * static_cast<float>(std::max(0, rows - 5) + 1)};
        wall->surfaceType = wallType.get();

        for (int row = 0; row < rows; ++row) {
            const float y = -1.9f + 0.7f * static_cast<float>(row) + (row >= 5 ? 0.7f : 0.0f);
            for (int column = 0; column < kColumns; ++column) {
                AddCabinet({-5.0f + 1.1f * column, y}, false);
            }
        }
        dragged = AddCabinet({-5.0f, 1.4f}, true);
        dragged->snapType = SnapType::Solid;
        dragged->snapSpacing = 0.02f;
        for (int i = 0; i < kPathLength; ++i) {
            // Sweeps left to right and back along the middle row, a little off its centre line.
            const float t = static_cast<float>(i) / (kPathLength / 2);
            const float x = t <= 1 ? -5.5f + 11 * t : 5.5f - 11 * (t - 1);
            path.push_back({x, -0.4f + 0.05f * static_cast<float>(i % 5)});
        }
    }
    ~WallScene() {
        Engine::Input::Of(world).SetSource(nullptr);
        world.GetExtension<Engine::UiQueryService>().Install(nullptr);
    }

    DraggableSurfaceObject* AddCabinet(glm::vec2 localPos, bool withBody) {
        Engine::SceneObject& object = world.CreateObject("Cabinet");
        object.AddComponent<Product>();
        auto& drag = object.AddComponent<DraggableSurfaceObject>();
        auto& footprint = object.AddComponent<SurfaceCollider>();
        footprint.wallSurfaces = {wallType.get()};
        footprint.wallCollider = {0.4f, 0.6f, 0.8f, 0.6f};
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.center = {0, 0.3f, -0.18f};
        box.size = {0.78f, 0.58f, 0.34f};
        if (withBody) {
            object.AddComponent<Engine::Rigidbody>();
        }
        object.GetComponent<Product>()->sourceTemplate = object.GetComponent<Product>();
        footprint.SetSurface(wall);
        footprint.SetPosition(localPos);
        return &drag;
    }

    [[nodiscard]] glm::vec2 PixelOf(glm::vec2 local) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(wall->LocalToWorld(local));
        return {screen.x, screen.y};
    }
    void PointAt(glm::vec2 pixel) {
        input.MoveTo(pixel.x, pixel.y);
        ui.pointer = pixel;
    }
    // Presses the dragged cabinet and moves past the drag threshold, so every later frame with
    // the button held is a drag frame.
    void StartDrag() {
        const glm::vec2 grab = dragged->surfaceCollider()->localPos + glm::vec2(0, 0.3f);
        PointAt(PixelOf(grab));
        input.Press(0);
        world.RunFrame(kFrameTime);
        PointAt(PixelOf(grab + glm::vec2(0.3f, 0)));
        world.RunFrame(kFrameTime);
    }
    glm::vec2 NextPixel() {
        const glm::vec2 pixel = PixelOf(path[step]);
        step = (step + 1) % path.size();
        return pixel;
    }
};

// A whole frame: input, physics steps with overlap notifications, the pointer router and the
// drag behaviour.
void SurfaceDragFrame(benchmark::State& state) {
    WallScene scene(static_cast<int>(state.range(0)));
    scene.StartDrag();
    if (!scene.dragged->dragging) {
        state.SkipWithError("the drag did not start");
        return;
    }
    for (auto _ : state) {
        scene.PointAt(scene.NextPixel());
        scene.world.RunFrame(kFrameTime);
    }
    benchmark::DoNotOptimize(scene.dragged->surfaceCollider()->localPos);
}
BENCHMARK(SurfaceDragFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800);

// The drag behaviour's own share: one OnDrag call.
void SurfaceDragOnDrag(benchmark::State& state) {
    WallScene scene(static_cast<int>(state.range(0)));
    scene.StartDrag();
    for (auto _ : state) {
        scene.ui.pointer = scene.NextPixel();
        scene.dragged->OnDrag();
    }
    benchmark::DoNotOptimize(scene.dragged->surfaceCollider()->localPos);
}
BENCHMARK(SurfaceDragOnDrag)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800);

}  // namespace
