// Drag frames of a snap module in a furnished scene: cabinets with 10 shelf points each (500 to
// 8,000 snap points; the argument), five panel colliders per cabinet, and blocks on the three
// points nearest the pointer so that every search runs obstruction queries before it finds a free
// point.

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "core/ClickManager.h"
#include "core/DraggableSnap.h"
#include "core/Product.h"
#include "core/SnapPoint.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace {

using StandardConfigurator::ClickManager;
using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::SnapPoint;

// Rows come from integer division: 500 points / 10 per cabinet / 10 columns gives 5 rows, and
// 8,000 gives 80. A count that is not a multiple of 100 loses its remainder.
constexpr int kColumns = 10;
constexpr int kPointsPerCabinet = 10;
constexpr int kBlockedPoints = 3;
constexpr double kFrameTime = 1.0 / 60.0;

void AddBox(Engine::SceneObject& object, glm::vec3 center, glm::vec3 size) {
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.center = center;
    box.size = size;
}

// Builds the scene that both benchmarks drag in. Members initialise in declaration order, so the
// templates exist before the world, and the shelf template before the cabinet template that refers
// to it. The templates are also destroyed after the world, which keeps each spawned product's
// sourceTemplate pointer valid for as long as the product lives.
struct SnapRoom {
    // Declared before the world so that it outlives it.
    Engine::ScriptedInput input;
    std::unique_ptr<Engine::SceneObject> shelfTemplate = MakeShelf();
    std::unique_ptr<Engine::SceneObject> cabinetTemplate = MakeCabinet(*shelfTemplate);
    std::unique_ptr<Engine::SceneObject> blockTemplate = MakeBlock();
    Engine::World world;
    // These three pointers do not own anything: the objects belong to the world, and the
    // constructor fills the pointers in.
    Engine::Camera* camera = nullptr;
    ClickManager* clickManager = nullptr;
    DraggableSnap* module = nullptr;
    // In screen pixels, not world units. The constructor derives it from a world position once the
    // camera is set up.
    glm::vec2 pointer{0, 0};

    // The order matters: the camera needs its position and pixel size before anything is
    // projected, and the cabinets must be in the world before BlockNearestPoints ranks their
    // points.
    explicit SnapRoom(int pointCount) {
        Engine::Input::Of(world).SetSource(&input);
        input.SetScreenSize(1280, 720);
        input.SetDpi(100);
        Engine::SceneObject& cameraObject = world.CreateObject("camera");
        cameraObject.transform.SetLocalPosition({0, 1.4f, -4});
        camera = &cameraObject.AddComponent<Engine::Camera>();
        camera->isMain = true;
        camera->SetPixelSize(1280, 720);
        clickManager = &world.CreateObject("click manager").AddComponent<ClickManager>();
        for (int row = 0; row < pointCount / kPointsPerCabinet / kColumns; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                Product& cabinet = Spawn(*cabinetTemplate);
                // Columns run from x = -4.05 to 4.05, centred on the camera. Cabinets are 0.8
                // wide, so the 0.9 pitch leaves a gap of 0.1 between neighbours.
                cabinet.GetTransform().SetLocalPosition(
                    {-4.05f + 0.9f * column, 0.0f, 1.0f + 1.5f * row});
            }
        }
        Product& shelf = Spawn(*shelfTemplate);
        module = shelf.GetComponent<DraggableSnap>();
        // Aims at column 5 (-4.05 + 0.9 * 5 = 0.45) of row 2 (1 + 1.5 * 2 = 4), at the height of
        // that cabinet's sixth point (0.05 + 0.09 * 5 = 0.5). The scene therefore needs at least
        // three rows.
        pointer = camera->WorldToScreenPoint({0.45f, 0.5f, 4.0f});
        BlockNearestPoints();
        world.RunFrame(kFrameTime);
    }
    // The destructor body runs while the world is still alive, so the source is detached before
    // either member is destroyed.
    ~SnapRoom() { Engine::Input::Of(world).SetSource(nullptr); }

    // Copies a template into the world and links the copy back to it. The points allow the shelf
    // template's Product, so sourceTemplate is what ties the spawned shelf to that entry. The
    // source must carry a Product, since the result is dereferenced unchecked.
    Product& Spawn(const Engine::SceneObject& source) {
        auto* product = world.Instantiate(source).GetComponent<Product>();
        product->sourceTemplate = source.GetComponent<Product>();
        return *product;
    }

    void BlockNearestPoints() {
        std::vector<SnapPoint*> byDistance = SnapPoint::All();
        // Ranks by distance on screen, as the drag does, because a point close in world space may
        // be far from the pointer in pixels. The stable sort keeps ties in their listed order.
        std::stable_sort(byDistance.begin(), byDistance.end(), [this](SnapPoint* a, SnapPoint* b) {
            return ScreenDistance(*a) < ScreenDistance(*b);
        });
        // A block reaches 0.05 above and below its point. The next point is 0.09 away and a shelf
        // centred there starts at 0.08, so one block does not obstruct the neighbouring point.
        for (int i = 0; i < kBlockedPoints; ++i) {
            Spawn(*blockTemplate)
                .GetTransform()
                .SetPosition(byDistance[i]->GetTransform().GetPosition());
        }
    }
    // Narrowing to vec2 drops the depth, leaving a distance in pixels. Both camera and pointer
    // must be set first.
    float ScreenDistance(const SnapPoint& point) const {
        return glm::distance(
            glm::vec2(camera->WorldToScreenPoint(point.GetTransform().GetPosition())), pointer);
    }

    static std::unique_ptr<Engine::SceneObject> MakeShelf() {
        auto shelf = std::make_unique<Engine::SceneObject>("shelf");
        shelf->AddComponent<Product>();
        shelf->AddComponent<DraggableSnap>();
        AddBox(*shelf, {0, 0, 0}, {0.78f, 0.02f, 0.36f});
        return shelf;
    }
    static std::unique_ptr<Engine::SceneObject> MakeCabinet(const Engine::SceneObject& shelf) {
        auto cabinet = std::make_unique<Engine::SceneObject>("cabinet");
        cabinet->AddComponent<Product>();
        // Two sides, a back, a bottom and a top enclose 0.8 x 1.0 x 0.4. The front at z = 0 stays
        // open towards the camera.
        AddBox(*cabinet, {-0.39f, 0.5f, 0.2f}, {0.02f, 1.0f, 0.4f});
        AddBox(*cabinet, {0.39f, 0.5f, 0.2f}, {0.02f, 1.0f, 0.4f});
        AddBox(*cabinet, {0, 0.5f, 0.39f}, {0.8f, 1.0f, 0.02f});
        AddBox(*cabinet, {0, 0.01f, 0.2f}, {0.8f, 0.02f, 0.4f});
        AddBox(*cabinet, {0, 0.99f, 0.2f}, {0.8f, 0.02f, 0.4f});
        for (int i = 0; i < kPointsPerCabinet; ++i) {
            Engine::SceneObject& child = cabinet->CreateChild("shelf_point");
            // Heights run from 0.05 to 0.86, between the bottom and top panels and halfway into
            // the depth.
            child.transform.SetLocalPosition({0, 0.05f + 0.09f * i, 0.2f});
            auto& point = child.AddComponent<SnapPoint>();
            // Holds the address of the template's Product, so the shelf template must outlive the
            // cabinets.
            point.allowedProducts.SetValue({shelf.GetComponent<Product>()});
        }
        return cabinet;
    }
    static std::unique_ptr<Engine::SceneObject> MakeBlock() {
        auto block = std::make_unique<Engine::SceneObject>("block");
        block->AddComponent<Product>();
        AddBox(*block, {0, 0, 0}, {0.1f, 0.1f, 0.1f});
        return block;
    }
};

// The module's own drag frame: candidate filtering over all points, screen-distance
// ordering, obstruction queries until the fourth candidate passes, the preview.
void SnapModuleDragFrame(benchmark::State& state) {
    SnapRoom room(static_cast<int>(state.range(0)));
    room.input.MoveTo(room.pointer.x, room.pointer.y);
    room.world.RunFrame(kFrameTime);
    room.module->OnDrag();
    // One untimed drag proves that a free point was found and that a block was met on the way.
    // Without both, the loop would time a cheaper search.
    if (!room.module->hoveredPoint || !room.module->lastBlockingProduct) {
        state.SkipWithError("the scene does not exercise the obstruction queries");
        return;
    }
    for (auto _ : state) {
        room.module->OnDrag();
        benchmark::DoNotOptimize(room.module->hoveredPoint.Get());
    }
}
BENCHMARK(SnapModuleDragFrame)->Unit(benchmark::kMicrosecond)->Arg(500)->Arg(2000)->Arg(8000);

// A whole world frame while the pointer drags the module through the click manager: the drag
// frame above plus the per-frame hooks of every snap point and the physics steps.
void SnapDragWorldFrame(benchmark::State& state) {
    SnapRoom room(static_cast<int>(state.range(0)));
    // Presses in a corner away from the module, then hands the module to the click manager
    // directly, so no pick has to hit it. The button is never released.
    room.input.MoveTo(5, 5);
    room.input.Press(0);
    room.world.RunFrame(kFrameTime);
    room.clickManager->SimulateClick({room.module});
    // Alternating between two positions 3 pixels apart makes the pointer move in every timed
    // frame.
    const glm::vec2 pointers[] = {room.pointer, room.pointer + glm::vec2(3, 0)};
    std::size_t next = 0;
    for (auto _ : state) {
        room.input.MoveTo(pointers[next].x, pointers[next].y);
        room.world.RunFrame(kFrameTime);
        next = 1 - next;
    }
    // Checked after the loop because the pointer first reaches the points inside it.
    if (!room.module->dragging || !room.module->hoveredPoint) {
        state.SkipWithError("the module was not dragged to a point");
    }
}
BENCHMARK(SnapDragWorldFrame)->Unit(benchmark::kMicrosecond)->Arg(500)->Arg(2000)->Arg(8000);

}  // namespace
