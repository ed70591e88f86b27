// The demo catalogue (assets/catalogue) against the server's seed data (assets/server): what
// korvan-lint (tools/lint, run on the demo data by CTest) does not see: finishes the range and
// the templates must agree on, prepared sets, start products and the products' behaviours.

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/DraggableSurfaceObject.h"
#include "furniture/HingeBlocker.h"
#include "furniture/KorvanDraggableSnap.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanMaterial.h"
#include "furniture/ProductMaterialInfo.h"
#include "persistence/CatalogueScene.h"

using namespace Furniture;
using namespace Pricing;
using namespace StandardConfigurator;

namespace {

using Json = nlohmann::json;
using Testing::Joined;
using Testing::ReadJsonFile;

// The base constructor has finished by the time the seed data is read, so the catalogue and lookup
// are ready. GoogleTest makes a new fixture for each test, which gives every test its own world.
class CatalogueTest : public Testing::CatalogueScene {
protected:
    CatalogueTest() { ReadSeedData(); }

    // Maps each finish id to its name key. The at() calls throw on a missing field, so incomplete
    // seed data stops the test while the fixture is being built.
    void ReadSeedData() {
        range = ReadJsonFile(std::filesystem::path(KORVAN_SERVER_DATA_DIR) / "range.json");
        for (const Json& finish : range.at("finishes"))
            rangeFinishes[finish.at("id").get<std::string>()] =
                finish.at("nameKey").get<std::string>();
    }

    // Each record of a prepared set names a catalogue product, finishes that product offers in
    // their groups and, on an earlier record's product, a numbered point that takes it.
    static void CheckSetRecords(KorvanProduct& set, std::vector<std::string>& problems) {
        // Works on the templates alone, without placing anything. Problems are collected instead
        // of asserted, so one run reports the faults of all records together.
        const std::string name = set.GetObject().name;
        std::vector<KorvanProduct*> parts;
        for (std::size_t i = 0; i < set.spawnInstead.size(); ++i) {
            const SerializedProduct& record = set.spawnInstead[i];
            const std::string where =
                name + " record " + std::to_string(i) + " (" + record.productKey + ")";
            KorvanProduct* part = nullptr;
            if (!ResourceLookup::TryGetReference(record.productKey, part))
                part = nullptr;
            // Unresolved keys are stored as null too, so that parts[i] always belongs to record i.
            // If record 1 were left out, a later record resting on index 1 would be checked
            // against the wrong product.
            parts.push_back(part);
            if (part == nullptr) {
                problems.push_back(where + ": no template has this key");
                continue;
            }
            const std::vector<std::vector<KorvanMaterial*>> offered = part->GetAvailableMaterials();
            // The position of a key is its group number.
            for (std::size_t g = 0; g < record.materialKeys.size(); ++g) {
                const std::string& id = record.materialKeys[g];
                KorvanMaterial* finish = nullptr;
                // An empty key is not checked but still takes up its position: with an empty first
                // key, the second is still looked for in group 1.
                if (id.empty())
                    continue;
                // The finish is compared by pointer with those the group offers. A key beyond the
                // last group counts as not offered, and that is tested first so that offered[g] is
                // never read out of range.
                if (!ResourceLookup::TryGetReference(id, finish))
                    problems.push_back(where + ": finish " + id + " is not known");
                else if (g >= offered.size() || std::find(offered[g].begin(), offered[g].end(),
                                                          finish) == offered[g].end())
                    problems.push_back(where + ": finish " + id + " is not offered in group " +
                                       std::to_string(g));
            }
            // A negative index means the record rests on no other. This has to come before the
            // cast, which would turn -1 into a huge unsigned number.
            if (record.suppProductIndex < 0)
                continue;
            const auto support = static_cast<std::size_t>(record.suppProductIndex);
            // A record may rest only on one before it: for record 2, index 1 goes on to the point
            // check, while 2 and 3 are reported. The comparison also keeps parts[support] within
            // the list.
            if (support >= i || parts[support] == nullptr) {
                problems.push_back(where + ": rests on record " + std::to_string(support) +
                                   ", which is not an earlier product");
                continue;
            }
            const KorvanSnapPoint* point = PointNumbered(*parts[support], record.suppAttachId);
            if (point == nullptr)
                problems.push_back(where + ": " + parts[support]->GetObject().name +
                                   " has no point " + std::to_string(record.suppAttachId));
            else if (!point->IsProductAllowed(part))
                problems.push_back(where + ": point " + std::to_string(record.suppAttachId) +
                                   " of " + parts[support]->GetObject().name + " does not take it");
        }
    }

    Json range;
    std::map<std::string, std::string> rangeFinishes;
};

TEST_F(CatalogueTest, LoadsWithEveryReferenceResolvedAndEveryKeyRegisteredOnce) {
    // The load is asserted first, because the checks below say little about a catalogue that did
    // not load.
    ASSERT_TRUE(loaded) << loaded.ToString();
    EXPECT_GE(loaded.templateCount, 10u);
    EXPECT_TRUE(lookupLog.empty()) << Joined(lookupLog);
}

// Compares in both directions: first every finish the range lists against the product's template,
// then every finish a template offers against the range's own list.
TEST_F(CatalogueTest, TheRangeAndTheTemplatesOfferTheSameFinishes) {
    std::vector<std::string> problems;
    Testing::LogCapture log;
    for (const Json& entry : range.at("products")) {
        const std::string key = entry.at("key");
        KorvanProduct* product = nullptr;
        if (!ResourceLookup::TryGetReference(key, product))
            continue;  // a dangling key, reported by the lint
        // A product entry without a materials list counts as offering none, so it adds no problem
        // here.
        for (const Json& id : entry.value("materials", Json::array())) {
            KorvanMaterial* finish = nullptr;
            if (ResourceLookup::TryGetReference(id.get<std::string>(), finish) &&
                !product->IsMaterialAvailable(finish))
                problems.push_back(key + ": range.json offers finish " + id.dump() +
                                   " that the template does not");
        }
    }
    for (KorvanProduct* product : TemplateProducts()) {
        for (const std::vector<KorvanMaterial*>& group : product->GetAvailableMaterials()) {
            for (const KorvanMaterial* finish : group) {
                // The id alone is not enough: a finish whose id is in the range but whose name key
                // differs is reported as well.
                const auto known = rangeFinishes.find(finish->id);
                if (known == rangeFinishes.end() || known->second != finish->NameKey())
                    problems.push_back(product->GetKey() + ": finish " + finish->id + " (" +
                                       finish->NameKey() + ") is not a finish of range.json");
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // A price-group flag whose finish has no asset is reported by the lookup.
    EXPECT_TRUE(log.Warnings().empty()) << Joined(log.Warnings());
}

TEST_F(CatalogueTest, EveryPlaceableTemplateStartsInItsDefaultFinishesWithoutWarnings) {
    for (KorvanProduct* source : TemplateProducts()) {
        if (source->GetComponent<StandardConfigurator::Draggable>() == nullptr)
            continue;  // order lines only (drivers, faders): never placed
        // A new capture for each product ties a warning to the template that raised it. It is read
        // after one frame, so warnings from that frame count along with those from placing.
        Testing::LogCapture log;
        KorvanProduct& product = Place(*source);
        Frame();
        EXPECT_TRUE(log.Warnings().empty() && log.Errors().empty())
            << source->GetObject().name << ":" << Joined(log.Warnings()) << Joined(log.Errors());
        const int groups = product.CountMaterialGroups();
        for (int g = 0; g < groups; ++g) {
            // The assertion guards the index on the next line; a list shorter than the group count
            // ends the whole test here.
            ASSERT_LT(static_cast<std::size_t>(g), product.hMaterials.size());
            EXPECT_TRUE(product.hMaterials[g] != nullptr)
                << source->GetObject().name << " has no finish in group " << g;
        }
        // The copy is removed before the next one is placed, so each product is tried without the
        // earlier ones around it.
        world.DestroyImmediate(product.GetObject());
        Frame();
    }
}

TEST_F(CatalogueTest, EveryPreparedSetRecordNamesAProductItsFinishesAndAPointThatTakesIt) {
    std::vector<std::string> problems;
    // Counted so that the test cannot pass merely because no template has a prepared set.
    int sets = 0;
    for (KorvanProduct* source : TemplateProducts()) {
        if (!source->spawnInstead.empty()) {
            CheckSetRecords(*source, problems);
            ++sets;
        }
    }
    EXPECT_GT(sets, 0) << "the catalogue offers no prepared set";
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(CatalogueTest, AStartProductComesWithItsParentAndIsFreeInTheParentsFinish) {
    int parentsWithStartProducts = 0;
    for (KorvanProduct* source : TemplateProducts()) {
        bool hasStartProduct = false;
        for (const Engine::Ref<StandardConfigurator::SnapPoint>& point : source->snapPoints())
            hasStartProduct = hasStartProduct || static_cast<bool>(point->startProduct);
        if (!hasStartProduct || source->GetComponent<StandardConfigurator::Draggable>() == nullptr)
            continue;
        KorvanProduct& parent = Place(*source);
        // The resting products are read only after two frames have run, as in the cabinet test
        // below.
        Frame();
        Frame();
        std::vector<StandardConfigurator::Product*> resting = parent.GetSupportedProducts(false);
        KorvanProduct::IncludedProducts included = parent.GetIncludedProducts();
        while (const std::optional<IncludedProduct> pair = included.Next()) {
            bool free = false;
            for (StandardConfigurator::Product* each : resting) {
                auto* part = dynamic_cast<KorvanProduct*>(each);
                // The included pair names a template while the resting part is a placed copy, so
                // they are matched through the copy's sourceTemplate.
                if (part == nullptr || part->sourceTemplate.Get() != pair->product)
                    continue;
                // A pair without finishes is free in any finish; otherwise the part's whole list
                // of finishes must equal the one given.
                free = !pair->hMaterials || *pair->hMaterials == part->hMaterials;
            }
            if (free)
                ++parentsWithStartProducts;
            else
                ADD_FAILURE() << source->GetObject().name << ": the start product "
                              << pair->product->GetObject().name
                              << " does not stand in it with the parent's finishes, so it would "
                                 "be charged";
        }
    }
    EXPECT_GT(parentsWithStartProducts, 0);
}

TEST_F(CatalogueTest, EveryProductUsesTheFurnitureBehaviours) {
    std::vector<std::string> problems;
    for (KorvanProduct* product : TemplateProducts()) {
        const std::string name = product->GetObject().name;
        // A product with no draggable at all passes; one that has a draggable must use either of
        // the two furniture kinds.
        if (auto* drag = product->GetComponent<StandardConfigurator::Draggable>();
            drag != nullptr && dynamic_cast<KorvanDraggableSnap*>(drag) == nullptr &&
            dynamic_cast<KorvanDraggableSurfaceObject*>(drag) == nullptr)
            problems.push_back(name + ": the draggable is not a furniture drag");
        // Ids need to be unique only within one product, so the set starts empty for each. If two
        // points both have id 3, the second insert fails and that point is reported.
        std::set<int> ids;
        for (const Engine::Ref<StandardConfigurator::SnapPoint>& point : product->snapPoints()) {
            const auto* numbered = dynamic_cast<const KorvanSnapPoint*>(point.Get());
            const std::string where = name + "/" + point->GetObject().name;
            if (numbered == nullptr)
                problems.push_back(where + " is not a furniture snap point");
            else if (numbered->id < 0 || !ids.insert(numbered->id).second)
                problems.push_back(where + ": id " + std::to_string(numbered->id) +
                                   " is missing or used twice in its product");
        }
        // Searches the product's whole object tree, and only objects named exactly "hinge" are
        // checked.
        product->GetObject().ForEachInTree([&](Engine::SceneObject& object) {
            if (object.name == "hinge" && object.GetComponent<HingeBlocker>() == nullptr)
                problems.push_back(name + ": a door hinge has no HingeBlocker");
        });
    }
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(CatalogueTest, TheCabinetStandsOnItsLegsAndTheyAreIncludedInItsPriceInAnyFinish) {
    KorvanProduct& cabinet = Place(Template("nordvik_cabinet_80"));
    Frame();
    Frame();
    const std::vector<StandardConfigurator::Product*> resting = cabinet.GetSupportedProducts(false);
    // Only the cabinet was placed, so the one product resting in it must have come along as its
    // start product.
    ASSERT_EQ(resting.size(), 1u);
    auto* legs = dynamic_cast<KorvanProduct*>(resting[0]);
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->GetKey(), "nordvik_legs_80");
    EXPECT_EQ(OrderLines(), std::vector<std::string>{"1280-10 x1"});

    KorvanMaterial* brass = nullptr;
    // Keeps the current value unless the id matches, so brass stays null when no finish has id 20.
    for (KorvanMaterial* finish : assets.GetAssets<KorvanMaterial>())
        brass = finish->id == "20" ? finish : brass;
    ASSERT_NE(brass, nullptr);
    // Only the legs change finish and the cabinet keeps its own, so the unchanged order shows that
    // their inclusion does not depend on matching finishes.
    legs->ChangeMaterial(brass, 0, false);
    EXPECT_EQ(OrderLines(), std::vector<std::string>{"1280-10 x1"}) << "still free in brass";

    // Legs bought on their own are charged.
    Place(Template("nordvik_legs_80"));
    // The loose legs get a line with count 1, not 2: the pair under the cabinet is still left out.
    EXPECT_EQ(OrderLines(), (std::vector<std::string>{"1280-10 x1", "1291-72 x1"}));
}

TEST_F(CatalogueTest, AnLedStripGivesTheOrderTheUsersDriverAndFaderLines) {
    KorvanProduct& cabinet = Place(Template("nordvik_cabinet_80"));
    Frame();
    // Taken before the strip is attached, as the baseline that shows the later driver and fader
    // lines come with the lighting.
    EXPECT_EQ(OrderLines(), std::vector<std::string>{"1280-10 x1"}) << "no lighting, no drivers";

    Attach(cabinet, 3, "nordvik_led_80");
    // The offsets are set on the class, not on one overview, so the overview that the next
    // OrderLines call builds picks them up. The 2 and the 1 return as the counts of the last two
    // expected lines.
    KorvanProductOverview::SetDriverCountOffset(2);
    KorvanProductOverview::SetFaderCountOffset(1);
    EXPECT_EQ(OrderLines(),
              (std::vector<std::string>{"1280-10 x1", "1293-00 x1", "1295-00 x2", "1296-00 x1"}));
}

TEST_F(CatalogueTest, TheSideTableShowsOneOfItsTwoVariantsAtATime) {
    KorvanProduct& table = Place(Template("lunde_side_table_45"));
    Frame();
    // A reference, so that NextIndex below switches the placed table and not a copy of its toggle.
    VisualToggle& variants = table.visualToggles;
    ASSERT_TRUE(variants.HasOptions());
    ASSERT_EQ(variants.groups.size(), 2u);
    Engine::SceneObject* plain = variants.groups[0].sceneObject.Get();
    Engine::SceneObject* shelf = variants.groups[1].sceneObject.Get();
    ASSERT_TRUE(plain != nullptr && shelf != nullptr);
    EXPECT_EQ(shelf->GetParent(), &table.GetObject())
        << "the copy's own object, not the template's";
    EXPECT_FALSE(shelf->IsActiveSelf()) << "it starts without the lower shelf";

    // Moves from group 0 to group 1, which must both show the shelf and hide the plain variant.
    variants.NextIndex();
    EXPECT_TRUE(shelf->IsActiveSelf());
    EXPECT_FALSE(plain->IsActiveSelf());
    EXPECT_EQ(OrderLines(), std::vector<std::string>{"1362-17 x1"}) << "one price for both";
}

}  // namespace
