// Saving and loading a furnished room of up to 8,000 products: floor cabinets, each with a shelf on
// one of its snap points, from the persistence test fixtures. The argument is the product count.

#include <string>

#include <benchmark/benchmark.h>

#include "core/CoreTypes.h"
#include "core/DraggableSnap.h"
#include "core/ResourceLookup.h"
#include "core/SnapPoint.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "core/SurfaceType.h"
#include "furniture/KorvanProduct.h"
#include "persistence/ExternalSceneIDLoader.h"
#include "persistence/SceneLoader.h"
#include "persistence/SerializedScene.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

using namespace Furniture;
using namespace Persistence;
using namespace StandardConfigurator;

namespace {

struct FurnishedRoom {
    Engine::AssetDatabase assets;
    Engine::World world;

    explicit FurnishedRoom(int productCount) {
        Engine::Log::SetEchoToStandardError(false);
        StandardConfigurator::RegisterCoreTypes();
        RegisterResourceLookupTypes();
        RegisterFurnitureTypes();
        RegisterSceneDocumentTypes();
        (void)assets.LoadFolder(std::string(KORVAN_TEST_DATA_DIR) + "/persistence");
        ResourceLookup::SetSources({&assets, &world});
        ResourceLookup::Initialize();
        world.Instantiate(*assets.FindTemplate("scene_room"));
        StandardConfigurator::Surface* floor =
            world.Find("Room/Floor")->GetComponent<StandardConfigurator::Surface>();
        for (int i = 0; i < productCount / 2; ++i) {
            KorvanProduct& cabinet = Place("scene_floor_cabinet");
            cabinet.surfaceCollider()->SetSurface(floor);
            cabinet.surfaceCollider()->SetPosition(
                {-2.5f + 0.2f * static_cast<float>(i % 25),
                 -1.5f + 0.3f * static_cast<float>(i / 25 % 10)});
            KorvanProduct& shelf = Place("scene_shelf");
            auto* point = cabinet.GetObject().Find(i % 2 == 0 ? "shelf_1" : "shelf_2");
            (void)shelf.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(
                point->GetComponent<StandardConfigurator::SnapPoint>());
        }
        world.RunFrame(1.0 / 60);
    }
    ~FurnishedRoom() { ResourceLookup::Reset(); }

    KorvanProduct& Place(const std::string& name) {
        const Engine::SceneObject& source = *assets.FindTemplate(name);
        auto& product = *world.Instantiate(source).GetComponent<KorvanProduct>();
        product.sourceTemplate = source.GetComponent<KorvanProduct>();
        return product;
    }
};

void SaveScene(benchmark::State& state) {
    FurnishedRoom room(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string document = SerializedScene::PackFromScene().ToJson();
        bytes = document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["products"] =
        static_cast<double>(SerializedScene::PackFromScene().products.size());
}
BENCHMARK(SaveScene)->Unit(benchmark::kMillisecond)->Arg(500)->Arg(2000)->Arg(8000);

// Reading the document, clearing the products there, creating and placing as many new ones, and
// the frame that removes the old ones and runs the new ones' first-frame hooks. The reader takes
// at most 5,000 products, so the sizes stop there.
void LoadScene(benchmark::State& state) {
    FurnishedRoom room(static_cast<int>(state.range(0)));
    const SceneLoader::SerializedJsonScene reply{SerializedScene::PackFromScene().ToJson()};
    for (auto _ : state) {
        SceneLoader::OnLoadedScene(room.world, reply, {}, {});
        room.world.RunFrame(1.0 / 60);
    }
    state.counters["products"] =
        static_cast<double>(SerializedScene::PackFromScene().products.size());
}
BENCHMARK(LoadScene)->Unit(benchmark::kMillisecond)->Arg(500)->Arg(2000)->Arg(5000);

}  // namespace
