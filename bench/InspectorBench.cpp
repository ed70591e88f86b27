// Building the product inspector's content for a product with 20 finishes in 3 material groups:
// the header, the pooled group titles and finish blocks with their swatches. The goal is at most
// 2 ms per build.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "furniture/KorvanMaterial.h"
#include "furniture/KorvanProduct.h"
#include "furniture/ProductMaterialInfo.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "ui/MaterialButton.h"
#include "ui/MaterialSelector.h"
#include "ui/ProductInspector.h"
#include "ui/UIProductInfo.h"

namespace {

using namespace Furniture;

// Finishes per group; the middle group's finishes fall in two named parts.
constexpr int kGroupSizes[] = {8, 8, 4};

// The world holds every scene object, while finishes owns the materials that the slots refer to by
// plain pointer. Keeping them in unique_ptr means a growing vector moves only the pointers, so the
// addresses given to the slots stay valid.
struct InspectorRoom {
    Engine::World world;
    std::vector<std::unique_ptr<KorvanMaterial>> finishes;
    KorvanProduct* product = nullptr;
    Ui::ProductInspector* inspector = nullptr;

    InspectorRoom() {
        // Built in code without a text store: the missing-text warnings are noise here.
        Engine::Log::SetEchoToStandardError(false);
        Engine::SceneObject& productObject = world.CreateObject("cabinet");
        product = &productObject.AddComponent<KorvanProduct>();
        product->key.fallback = "Cabinet 80";
        // Ids run on across the groups: 10 to 17, 18 to 25 and 26 to 29, so no two finishes share
        // one.
        int id = 10;
        for (int g = 0; g < 3; ++g) {
            Engine::SceneObject& slotObject = world.CreateObject("slot", &productObject);
            auto& slot = slotObject.AddComponent<ProductMaterialInfo>();
            slot.group = g;
            slot.groupName.fallback = "Group " + std::to_string(g);
            for (int i = 0; i < kGroupSizes[g]; ++i) {
                auto finish = std::make_unique<KorvanMaterial>();
                finish->id = std::to_string(id++);
                // The first finish gets id 10 and the text "Finish 10|F10".
                finish->displayName.fallback = "Finish " + finish->id + "|F" + finish->id;
                // Red steps through 0, 0.2, 0.4, 0.6 and 0.8 and then starts again, so in a group
                // of eight the last three repeat the colours of the first three.
                finish->color = Engine::Color{0.2f * static_cast<float>(i % 5), 0.5f, 0.4f, 1};
                // Finishes 18 to 21 are "Matt" and 22 to 25 "Gloss"; the other two groups leave
                // the part name as it was constructed.
                if (g == 1)
                    finish->groupName.fallback = i < 4 ? "Matt" : "Gloss";
                // The slot takes the address before the move on the next line, after which finish
                // is null.
                slot.extraMaterials.emplace_back(finish.get());
                finishes.push_back(std::move(finish));
            }
        }

        Engine::SceneObject& window = world.CreateObject("inspector");
        // The window stays inactive while its parts are wired together, so it is first active with
        // all its references and prototypes set.
        window.SetActive(false);
        inspector = &window.AddComponent<Ui::ProductInspector>();
        Engine::SceneObject& infoObject = world.CreateObject("info", &window);
        auto& info = infoObject.AddComponent<Ui::UIProductInfo>();
        info.productHeader = &Entry("header", infoObject, false);
        Engine::SceneObject& table = world.CreateObject("crumbs", &infoObject);
        info.breadcrumbTable = &table.AddComponent<Engine::Table>();
        info.breadcrumbTemplate = &Entry("crumb", table, true);
        inspector->productInfo = &info;
        Engine::SceneObject& content = world.CreateObject("content", &window);
        inspector->materialHeaders.prototype =
            &world.CreateObject("title", &content).AddComponent<Engine::Label>();
        Engine::SceneObject& block = world.CreateObject("block", &content);
        auto& selector = block.AddComponent<Ui::MaterialSelector>();
        selector.label = &world.CreateObject("label", &block).AddComponent<Engine::Label>();
        Engine::SceneObject& grid = world.CreateObject("grid", &block);
        selector.grid = &grid.AddComponent<Engine::Grid>();
        Ui::MaterialButton& swatch = Entry("swatch", grid, false);
        // The mark is a child named by the selector's own constant, so the two keep the same name
        // if it changes.
        world.CreateObject(Ui::MaterialSelector::kSelectedMark, &swatch.GetObject());
        selector.buttons.prototype = &swatch;
        inspector->materialSelector.prototype = &selector;
        window.SetActive(true);
        // One frame passes with the window active but no product chosen; the product is assigned
        // only afterwards, and the content is built by the explicit Open calls in the benchmark.
        world.RunFrame(1.0 / 60);
        inspector->activeProduct = product;
    }

    // Header, breadcrumb and swatch share this shape: a sprite and a button on the object and a
    // label on a child called "name". MaterialButton is added last, when those parts are already
    // there. Only the breadcrumb entry is marked as a template.
    Ui::MaterialButton& Entry(const std::string& name, Engine::SceneObject& parent,
                              bool isTemplate) {
        Engine::SceneObject& object = world.CreateObject(name, &parent);
        object.AddComponent<Engine::Sprite>();
        object.AddComponent<Engine::Button>();
        world.CreateObject("name", &object).AddComponent<Engine::Label>();
        auto& entry = object.AddComponent<Ui::MaterialButton>();
        entry.isTemplate = isTemplate;
        return entry;
    }
};

// The room is set up outside the timed loop, so creating materials and scene objects doesn't count
// towards the result.
void BM_BuildInspectorContent(benchmark::State& state) {
    InspectorRoom room;
    // The first build fills the pools; the ones measured reuse them, as every later click does.
    room.inspector->Open();
    for (auto _ : state) {
        room.inspector->Open();
        benchmark::DoNotOptimize(room.inspector->materialSelector.items.size());
    }
    // Read after the loop, so it reports the selector items left by the last build.
    state.counters["blocks"] = static_cast<double>(room.inspector->materialSelector.items.size());
}
BENCHMARK(BM_BuildInspectorContent)->Unit(benchmark::kMicrosecond);

}  // namespace
