/*
 * Sets up the assets and helpers with which item-number tests build an order's furniture. The
 * constructor loads the JSON sources held at the end of the class, then a test places racks and
 * snaps parts onto their points, which gives the parts the common support that set rules count on.
 * Bundle amounts, finishes and the order of rules in the templates are chosen to go with the
 * numbers the tests expect, so changing one means checking those tests.
 */
#pragma once
// A furniture scene with racks of three shelf points and shelf templates carrying set rules,
// for the item-number tests.

#include <string>

#include <gtest/gtest.h>

#include "furniture/FurnitureScene.h"
#include "pricing/Kolli.h"
#include "pricing/PricelistTypes.h"

namespace Testing {

class VarenrScene : public FurnitureScene {
public:
    VarenrScene() {
        // Registered before the load, because the sources name pricing types in "$type".
        Pricing::RegisterPricelistTypes();
        const Engine::AssetLoadResult loaded = assets.LoadSources({{"pricing.json", kAssets},
                                                                   {"rack.json", kRack},
                                                                   {"shelf.json", kShelf},
                                                                   {"board.json", kBoard},
                                                                   {"glass.json", kGlass}});
        // ASSERT cannot be used in a constructor, as it returns, so a failed load is recorded and
        // setup goes on.
        EXPECT_TRUE(loaded) << loaded.ToString();
        StandardConfigurator::ResourceLookup::Initialize();
        // Kolli state is static and outlives a scene. It is cleared here and in the destructor so
        // that no test meets another's.
        Pricing::Kolli::ForgetAll();
    }
    ~VarenrScene() { Pricing::Kolli::ForgetAll(); }

    // A new product of `templateName` on the rack's point "p1", "p2" or "p3".
    Furniture::KorvanProduct& PlaceOn(Furniture::KorvanProduct& rack, const std::string& pointName,
                                      const std::string& templateName) {
        // `pointName` must be a child of the rack that has a SnapPoint, since the lookup's result
        // is used unchecked.
        Furniture::KorvanProduct& part = Place(templateName);
        auto* point =
            rack.GetObject().Find(pointName)->GetComponent<StandardConfigurator::SnapPoint>();
        // The template must be in "pricing/parts", the list of products the rack's points allow.
        EXPECT_TRUE(part.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(point));
        return part;
    }
    // A bare product without rules, for rules added by the test.
    Furniture::KorvanProduct& Bare(const std::string& name = "Bare") {
        // The name matters to some rules: it appears in warnings, and VarenrStandard can take its
        // unique number from it.
        return world.CreateObject(name).AddComponent<Furniture::KorvanProduct>();
    }

    // Shared by the rack's three points, so they all accept the same parts. The collision check is
    // off, which leaves the allowed list to decide what may snap.
    static constexpr const char* kPoint =
        R"({ "$type": "SnapPoint", "collisionCheck": false,
             "allowedProducts": { "useConstant": false, "variable": "asset:pricing/parts" } })";
    // The first Kolli's pattern splits 39810001 into "39" and "81", and its replacement gives
    // 39981. The braces in "${1}9" keep the 9 from being read as part of the group number.
    static inline const std::string kAssets = R"([
  { "$type": "ProductArrayVariable", "$id": "pricing/parts",
    "value": ["template:pricing_shelf", "template:pricing_board", "template:pricing_glass"] },
  { "$type": "Kolli", "$id": "kolli/shelves4", "pattern": "^(39)(\\d\\d)0001$",
    "replacement": "${1}9$2", "amount": 4 },
  { "$type": "Kolli", "$id": "kolli/boards", "pattern": "B", "replacement": "P", "amount": 0,
    "enabled": false }
])";
    // Rules are asked in component order, so VarenrReliant answers from what stands on p1 and
    // VarenrFixed gives "RACK" when it has no answer. The first piece is a std::string because two
    // character pointers cannot be joined with +.
    static inline const std::string kRack = std::string(R"(
  { "$template": "pricing_rack", "name": "Rack",
    "components": [ { "$type": "KorvanProduct", "key": { "key": "RACK", "fallback": "Rack" } },
                    { "$type": "DraggableSnap" },
                    { "$type": "VarenrReliant", "point": "ref:p1#SnapPoint",
                      "products": [
                        { "pointProduct": "template:pricing_glass",
                          "products": [ { "varenr": "G-82", "hMaterial": "asset:finish/82" } ] },
                        { "pointProduct": "template:pricing_shelf",
                          "products": [ { "varenr": "S-82", "hMaterial": "asset:finish/82" },
                                        { "varenr": "S-81", "hMaterial": "asset:finish/81" } ] } ] },
                    { "$type": "VarenrFixed", "varenr": "RACK" } ],
    "children": [
      { "name": "p1", "components": [ )") + kPoint +
                                            R"( ] },
      { "name": "p2", "components": [ )" + kPoint +
                                            R"( ] },
      { "name": "p3", "components": [ )" + kPoint +
                                            R"( ] } ] })";
    // Amounts 1, 2 and 4 leave a gap at 3, which lets a test show that three shelves take the
    // bundle for four. The name ends up in the expected warnings.
    static constexpr const char* kShelf = R"(
  { "$template": "pricing_shelf", "name": "Shelf_12",
    "components": [ { "$type": "KorvanProduct" }, { "$type": "DraggableSnap" },
      { "$type": "VarenrBundleFixed",
        "bundles": [ { "varenr": "A", "amount": 1 }, { "varenr": "B", "amount": 2 },
                     { "varenr": "C", "amount": 4 } ] } ] })";
    // The second bundle covers two or three boards and has its own "p2" prefix: a pair in finish
    // 15 gives 32150002, while a single board gives 31150001.
    static constexpr const char* kBoard = R"(
  { "$template": "pricing_board", "name": "Board",
    "components": [ { "$type": "KorvanProduct" }, { "$type": "DraggableSnap" },
      { "$type": "VarenrBundleStandard", "bundles": [ { "unique": "0001", "amount": 1 },
          { "p2": "32", "unique": "0002", "amount": 3 } ] } ] })";
    // These bundles name a finish as well as an amount, so both have to fit.
    static constexpr const char* kGlass = R"(
  { "$template": "pricing_glass", "name": "Glass",
    "components": [ { "$type": "KorvanProduct" }, { "$type": "DraggableSnap" },
      { "$type": "VarenrBundleFixedAlt", "bundles": [
          { "varenr": "GL1-81", "amount": 1, "hMaterial": "asset:finish/81" },
          { "varenr": "GL2-82", "amount": 2, "hMaterial": "asset:finish/82" } ] } ] })";
};

}  // namespace Testing
