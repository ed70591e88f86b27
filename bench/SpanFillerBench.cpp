// Proposing the rows that fill a 4 m wall from the demo catalogue's floor modules (the Nordvik
// cabinet 80 and box 40, the Lunde bookcase) and its wall modules; the goal is 50 ms.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/CoreTypes.h"
#include "core/ResourceLookup.h"
#include "furniture/KorvanProduct.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/log/Log.h"
#include "pricing/PricelistTypes.h"
#include "ui/SpanFiller.h"
#include "ui/UiLayerTypes.h"

using namespace Furniture;
using Ui::SpanFiller;

namespace {

std::vector<SpanFiller::Module> DemoModules(Engine::AssetDatabase& assets, SpanFiller::Kind kind) {
    StandardConfigurator::RegisterCoreTypes();
    StandardConfigurator::RegisterResourceLookupTypes();
    RegisterFurnitureTypes();
    Pricing::RegisterPricelistTypes();
    Ui::RegisterUiLayerTypes();
    Engine::Log::SetEchoToStandardError(false);
    const Engine::AssetLoadResult loaded = assets.LoadFolder(KORVAN_CATALOGUE_DIR);
    Engine::Log::SetEchoToStandardError(true);
    if (!loaded)
        return {};
    std::vector<KorvanProduct*> templates;
    for (const std::string& name : assets.GetTemplateNames()) {
        if (auto* product = assets.FindTemplate(name)->GetComponent<KorvanProduct>())
            templates.push_back(product);
    }
    // The search's work does not depend on the prices, only on the widths: a price per
    // centimetre stands in for the price list.
    return SpanFiller::ModulesOf(templates, kind, [](KorvanProduct& product) {
        return static_cast<int>(product.GetKey().size()) * 100;
    });
}

void ProposeFor4mWall(benchmark::State& state, SpanFiller::Kind kind) {
    Engine::AssetDatabase assets;
    const std::vector<SpanFiller::Module> modules = DemoModules(assets, kind);
    if (modules.empty()) {
        state.SkipWithError("the demo catalogue has no modules of this kind");
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::vector<SpanFiller::Row> found = SpanFiller::Propose(modules, 4.0f, 0.02f);
        rows = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["modules"] = static_cast<double>(modules.size());
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_SpanFillFloor4m(benchmark::State& state) {
    ProposeFor4mWall(state, SpanFiller::Kind::Floor);
}
void BM_SpanFillWall4m(benchmark::State& state) {
    ProposeFor4mWall(state, SpanFiller::Kind::Wall);
}

}  // namespace

BENCHMARK(BM_SpanFillFloor4m)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpanFillWall4m)->Unit(benchmark::kMillisecond);
