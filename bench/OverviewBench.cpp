// Building the order of a furnished room of 500 to 16,000 products: cabinets, each with a leg set
// it includes, four shelves sold as a set, a door priced by finish, two hooks packed in fours and a
// free fitting kit, all authored as the catalogue authors them.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/CoreTypes.h"
#include "core/DraggableSnap.h"
#include "core/ResourceLookup.h"
#include "core/SnapPoint.h"
#include "furniture/KorvanProduct.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "pricing/Kolli.h"
#include "pricing/KorvanProductOverview.h"
#include "pricing/Pricelist.h"
#include "pricing/PricelistTypes.h"

using namespace Furniture;
using namespace Pricing;
using namespace StandardConfigurator;

namespace {

// Products per cabinet: the cabinet, its legs and the eight parts on its points.
constexpr int kProductsPerCabinet = 10;

// One component text serves all eight part points. What they accept comes from the bench/parts
// variable in kParts, so a new part that should fit has to be listed there.
constexpr const char* kPoint =
    R"({ "$type": "SnapPoint", "collisionCheck": false,
         "allowedProducts": { "useConstant": false, "variable": "asset:bench/parts" } })";

std::string Point(const std::string& name) {
    return R"({ "name": ")" + name + R"(", "components": [ )" + kPoint + " ] }";
}

// Builds the cabinet's JSON by joining strings. The legs entry comes first without a comma, and
// each further point brings its own leading ", ", which keeps the array valid. The point names
// here are the ones FurnishedRoom looks up when it attaches parts.
std::string Cabinet() {
    std::string children = R"({ "name": "legs", "components": [ { "$type": "SnapPoint",
        "collisionCheck": false, "startProduct": "template:bench_legs#DraggableSnap" } ] })";
    for (const char* name : {"s1", "s2", "s3", "s4", "d1", "h1", "h2", "k"})
        children += ", " + Point(name);
    return R"({ "$template": "bench_cabinet", "name": "Cabinet_806",
    "components": [ { "$type": "KorvanProduct", "hMaterials": ["asset:finish/81"],
                      "extraFreeVarenr": ["KIT-1"] },
                    { "$type": "VarenrStandard", "unique": "0806" } ],
    "children": [ )" +
           children + " ] }";
}

// Inside a raw string the double backslash reaches the JSON parser as it stands, which turns it
// into the single one the pattern needs. HOOK-1 matches both hook patterns, and its captured digit
// gives HOOKS4-1 or HOOKS2-1, both in the price list. The "$" after the group also matters to C++:
// a bracket directly followed by a quote would end the raw string.
constexpr const char* kParts = R"([
  { "$type": "KorvanMaterial", "$id": "finish/81", "id": "81", "priceGroup": 1 },
  { "$type": "KorvanMaterial", "$id": "finish/15", "id": "15", "priceGroup": 2 },
  { "$type": "ProductArrayVariable", "$id": "bench/parts",
    "value": ["template:bench_shelf", "template:bench_door", "template:bench_hook",
              "template:bench_kit"] },
  { "$type": "Kolli", "$id": "kolli/hooks4", "pattern": "^HOOK-(\\d)$",
    "replacement": "HOOKS4-$1", "amount": 4 },
  { "$type": "Kolli", "$id": "kolli/hooks2", "pattern": "^HOOK-(\\d)$",
    "replacement": "HOOKS2-$1", "amount": 2 },
  { "$type": "Kolli", "$id": "kolli/doors", "pattern": "^DOOR-", "replacement": "D",
    "amount": 0 }
])";
// Placed through the startProduct of the cabinet's legs point, not by an Attach call.
constexpr const char* kLegs = R"({ "$template": "bench_legs", "name": "Legs",
    "components": [ { "$type": "KorvanProduct", "hMaterials": ["asset:finish/81"] },
                    { "$type": "DraggableSnap" }, { "$type": "VarenrFixed", "varenr": "LEGS" } ] })";
// The bundles hold one, two and four pieces, and each cabinet carries four shelves, so a single
// bundle of four can cover them.
constexpr const char* kShelf = R"({ "$template": "bench_shelf", "name": "Shelf",
    "components": [ { "$type": "KorvanProduct" }, { "$type": "DraggableSnap" },
      { "$type": "VarenrBundleFixed", "bundles": [ { "varenr": "SHELF-1", "amount": 1 },
          { "varenr": "SHELF-2", "amount": 2 }, { "varenr": "SHELF-4", "amount": 4 } ] } ] })";
// The door's own finish is 15, which belongs to the second alternative, so the matching entry
// isn't the first in the list.
constexpr const char* kDoor = R"({ "$template": "bench_door", "name": "Door",
    "components": [ { "$type": "KorvanProduct", "hMaterials": ["asset:finish/15"] },
      { "$type": "DraggableSnap" },
      { "$type": "VarenrFixedAlt", "products": [
          { "varenr": "DOOR-81", "hMaterial": "asset:finish/81" },
          { "varenr": "DOOR-15", "hMaterial": "asset:finish/15" } ] } ] })";
constexpr const char* kHook = R"({ "$template": "bench_hook", "name": "Hook",
    "components": [ { "$type": "KorvanProduct" }, { "$type": "DraggableSnap" },
                    { "$type": "VarenrFixed", "varenr": "HOOK-1" } ] })";
// Carries the same number, KIT-1, that the cabinet lists in extraFreeVarenr.
constexpr const char* kKit = R"({ "$template": "bench_kit", "name": "Kit",
    "components": [ { "$type": "KorvanProduct" }, { "$type": "DraggableSnap" },
                    { "$type": "VarenrFixed", "varenr": "KIT-1" } ] })";
// Never placed in the room; the benchmark passes the template itself to the overview.
constexpr const char* kDriver = R"({ "$template": "bench_driver", "name": "Driver",
    "components": [ { "$type": "KorvanProduct" }, { "$type": "VarenrFixed", "varenr": "DRV" } ] })";

// Members are destroyed in reverse order, so the world with its placed products goes before the
// assets that their sourceTemplate pointers refer to.
struct FurnishedRoom {
    Engine::AssetDatabase assets;
    Engine::World world;
    Pricelist prices;

    // The order matters: the types are registered before the sources that name them are loaded,
    // and the lookup gets its sources before it is initialized and before products are placed.
    explicit FurnishedRoom(int productCount) {
        Engine::Log::SetEchoToStandardError(false);
        StandardConfigurator::RegisterCoreTypes();
        RegisterResourceLookupTypes();
        RegisterFurnitureTypes();
        RegisterPricelistTypes();
        const std::string cabinet = Cabinet();
        (void)assets.LoadSources({{"parts.json", kParts},
                                  {"cabinet.json", cabinet},
                                  {"legs.json", kLegs},
                                  {"shelf.json", kShelf},
                                  {"door.json", kDoor},
                                  {"hook.json", kHook},
                                  {"kit.json", kKit},
                                  {"driver.json", kDriver}});
        ResourceLookup::SetSources({&assets, &world});
        ResourceLookup::Initialize();
        Kolli::ForgetAll();

        // The price data is optional and must be created before entries can be added to it.
        prices.data.emplace();
        // The numbers have to match what the parts and packs above produce. The cabinet's own ends
        // in its finish id 81 followed by its unique part 0806. Every entry costs the same.
        for (const char* number : {"39810806", "LEGS", "SHELF-1", "SHELF-2", "SHELF-4", "DOOR-81",
                                   "DOOR-15", "HOOK-1", "HOOKS4-1", "HOOKS2-1", "KIT-1", "DRV"}) {
            PricelistData::Product entry;
            entry.number = number;
            entry.price = 100;
            prices.data->item.push_back(entry);
        }

        // Each round places nine products: the cabinet, four shelves, a door, two hooks and a kit.
        // The legs bring it to ten, so 500 products are 50 cabinets, 450 products before the frame
        // below and 500 after it. The division drops a remainder: 505 would also give 50 cabinets.
        for (int i = 0; i < productCount / kProductsPerCabinet; ++i) {
            KorvanProduct& placed = Place("bench_cabinet");
            for (const char* name : {"s1", "s2", "s3", "s4"})
                Attach(placed, name, "bench_shelf");
            Attach(placed, "d1", "bench_door");
            for (const char* name : {"h1", "h2"})
                Attach(placed, name, "bench_hook");
            Attach(placed, "k", "bench_kit");
        }
        // Spawns each cabinet's legs.
        world.RunFrame(0.02);
    }
    // The destructor body runs while the members still exist, so the static lookup lets go of the
    // assets and the world before either is destroyed. This matters because the benchmark builds a
    // new room for each size in the same process.
    ~FurnishedRoom() {
        Kolli::ForgetAll();
        ResourceLookup::Reset();
    }

    // The lookup is dereferenced at once, so the name must be that of a loaded template whose root
    // has a KorvanProduct.
    KorvanProduct& Template(const char* name) const {
        return *assets.FindTemplate(name)->GetComponent<KorvanProduct>();
    }
    // Makes a copy in the world and records which template it came from.
    KorvanProduct& Place(const char* name) {
        KorvanProduct& source = Template(name);
        auto& product = *world.Instantiate(source.GetObject()).GetComponent<KorvanProduct>();
        product.sourceTemplate = &source;
        return product;
    }
    // The point is found by name below this cabinet, so equal names on other cabinets don't
    // interfere. The name must be one that Cabinet() writes, and the part must have a
    // DraggableSnap.
    void Attach(KorvanProduct& cabinet, const char* pointName, const char* part) {
        auto* point =
            cabinet.GetObject().Find(pointName)->GetComponent<StandardConfigurator::SnapPoint>();
        (void)Place(part).GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(point);
    }
};

void BM_Overview(benchmark::State& state) {
    FurnishedRoom room(static_cast<int>(state.range(0)));
    KorvanProduct& driver = room.Template("bench_driver");
    // The offset is static and would outlast this run, so it is set back to 0 at the end.
    KorvanProductOverview::SetDriverCountOffset(2);
    std::size_t lines = 0;
    for (auto _ : state) {
        // The overview is built from scratch in each iteration, while the room stays unchanged.
        KorvanProductOverview overview =
            KorvanProductOverview::OfScene(&room.prices, &driver, &driver, nullptr);
        lines = overview.products.size();
        benchmark::DoNotOptimize(overview.totalPrice);
    }
    // Counts the products that really exist, which shows whether the room reached the requested
    // size.
    state.counters["products"] = static_cast<double>(StandardConfigurator::Product::All().size());
    state.counters["lines"] = static_cast<double>(lines);
    KorvanProductOverview::SetDriverCountOffset(0);
}
BENCHMARK(BM_Overview)
    ->Unit(benchmark::kMillisecond)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(16000);

}  // namespace
