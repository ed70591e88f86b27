// The product support tree in a furnished wall: 20 cabinets, each with two vases on its top, four
// shelves at its snap points and a hook under every shelf, every part with a body and a box that
// overlaps what it rests on.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/DraggableSnap.h"
#include "core/DraggableSurfaceObject.h"
#include "core/Product.h"
#include "core/SnapPoint.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "core/SurfaceType.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace {

using namespace StandardConfigurator;

constexpr int kCabinetCount = 20;
constexpr int kShelvesPerCabinet = 4;

struct FurnishedWall {
    // Outlives the world whose surfaces name it.
    SurfaceType topType;
    Engine::World world;
    std::vector<Product*> cabinets;

    FurnishedWall() {
        // The parts are built in code, without templates; their first-frame warnings are noise.
        Engine::Log::SetEchoToStandardError(false);
        for (int i = 0; i < kCabinetCount; ++i) {
            Product& cabinet = Part("cabinet", {i * 1.0f, 0, 0}, {0.8f, 0.8f, 0.6f});
            Engine::SceneObject& top = world.CreateObject("top", &cabinet.GetObject());
            top.transform.SetLocalPosition({0, 0.4f, 0});
            top.AddComponent<Surface>().size = {0.8f, 0.6f};
            top.GetComponent<Surface>()->surfaceType = &topType;
            for (float x : {-0.2f, 0.2f})
                Vase(*top.GetComponent<Surface>(), x);
            for (int s = 0; s < kShelvesPerCabinet; ++s) {
                SnapPoint& point = Point(cabinet, {0, -0.3f + 0.2f * s, 0});
                Product& shelf = Module(point, {0.76f, 0.02f, 0.5f});
                Module(Point(shelf, {0, -0.05f, 0}), {0.05f, 0.05f, 0.05f});
            }
            cabinets.push_back(&cabinet);
        }
    }

    Product& Part(const char* name, glm::vec3 position, glm::vec3 size) {
        Engine::SceneObject& object = world.CreateObject(name);
        object.transform.SetLocalPosition(position);
        object.AddComponent<Engine::BoxCollider>().size = size;
        object.AddComponent<Engine::Rigidbody>();
        return object.AddComponent<Product>();
    }
    SnapPoint& Point(Product& owner, glm::vec3 position) {
        Engine::SceneObject& object = world.CreateObject("point", &owner.GetObject());
        object.transform.SetLocalPosition(position);
        return object.AddComponent<SnapPoint>();
    }
    Product& Module(SnapPoint& point, glm::vec3 size) {
        Product& module = Part("module", {}, size);
        module.GetObject().AddComponent<DraggableSnap>().SetPoint(&point);
        return module;
    }
    void Vase(Surface& top, float x) {
        Product& vase = Part("vase", {}, {0.1f, 0.3f, 0.1f});
        vase.GetObject().AddComponent<DraggableSurfaceObject>();
        auto& footprint = vase.GetObject().AddComponent<SurfaceCollider>();
        footprint.product = &vase;
        footprint.floorSurfaces.emplace_back(&topType);
        footprint.SetSurface(&top);
        footprint.SetPosition({x, 0});
    }
};

void SupportedProductsOfACabinet(benchmark::State& state) {
    FurnishedWall wall;
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<Product*> supported = wall.cabinets[7]->GetSupportedProducts(true);
        found += supported.size();
        benchmark::DoNotOptimize(supported.data());
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(SupportedProductsOfACabinet);

void SupportChainOfAHook(benchmark::State& state) {
    FurnishedWall wall;
    Product* hook = wall.cabinets[7]->GetSupportedProducts(true).back();
    for (auto _ : state) {
        std::vector<Product*> chain = hook->GetSupportProducts();
        benchmark::DoNotOptimize(chain.data());
    }
}
BENCHMARK(SupportChainOfAHook);

// One physics step: every part's overlap tracking against what it rests on (220 products).
void OverlapTrackingStep(benchmark::State& state) {
    FurnishedWall wall;
    wall.world.RunFrame(0.02);
    for (auto _ : state)
        wall.world.RunFrame(0.02);
}
BENCHMARK(OverlapTrackingStep)->Unit(benchmark::kMicrosecond);

}  // namespace
