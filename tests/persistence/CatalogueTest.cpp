// The demo catalogue (assets/catalogue) against the server's seed data (assets/server): every
// reference and key resolves, every finish is known to the range, and every item number the
// rules give is priced in every country's price list.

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

// The hidden test country has no door stop on purpose (see assets/server/README.md).
const std::set<std::pair<int, std::string>> kDeliberatelyUnpriced = {{99, "1297-00"}};

class CatalogueTest : public Testing::CatalogueScene {
protected:
    CatalogueTest() { ReadSeedData(); }

    void ReadSeedData() {
        const std::filesystem::path server(KORVAN_SERVER_DATA_DIR);
        range = ReadJsonFile(server / "range.json");
        for (const auto& entry : std::filesystem::directory_iterator(server / "pricelists")) {
            const Json list = ReadJsonFile(entry.path());
            std::set<std::string>& numbers = priced[list.at("countryID").get<int>()];
            for (const Json& item : list.at("item"))
                numbers.insert(item.at("number").get<std::string>());
        }
        for (const Json& item : range.at("items"))
            rangeItems.insert(item.at("number").get<std::string>());
        // The texts every language has (the server checks they agree) plus the range's names.
        // Kept in a variable: a range-for over a member of a temporary outlives the temporary.
        const Json texts = ReadJsonFile(server / "texts" / "en.json");
        for (const Json& variable : texts.at("variables"))
            textKeys.insert(variable.at("key").get<std::string>());
        for (const char* list : {"finishGroups", "categories", "products", "series"}) {
            for (const Json& named : range.at(list))
                textKeys.insert(named.at("key").get<std::string>());
        }
        for (const Json& finish : range.at("finishes")) {
            textKeys.insert(finish.at("nameKey").get<std::string>());
            rangeFinishes[finish.at("id").get<std::string>()] =
                finish.at("nameKey").get<std::string>();
        }
        for (const Json& kolli : range.at("kolli"))
            textKeys.insert("KOLLI_" + ResourceLookup::NormalizeKey(kolli.at("name")));
    }

    // Each finish the product offers in group 0 (none when it has no finishes), with the
    // product's other groups as they are.
    [[nodiscard]] static std::vector<KorvanProduct::Materials> FinishChoices(
        KorvanProduct& product) {
        const std::vector<std::vector<KorvanMaterial*>> available = product.GetAvailableMaterials();
        if (available.empty() || available[0].empty())
            return {product.hMaterials};
        std::vector<KorvanProduct::Materials> choices;
        for (KorvanMaterial* finish : available[0]) {
            KorvanProduct::Materials choice = product.hMaterials;
            if (choice.empty())
                choice.emplace_back();
            choice[0] = finish;
            choices.push_back(choice);
        }
        return choices;
    }

    // Every number the product answers for each of its finishes, "n/a" included.
    void CollectNumbers(KorvanProduct& product, const std::string& context) {
        for (const KorvanProduct::Materials& choice : FinishChoices(product)) {
            const std::string finish = choice.empty() || !choice[0] ? "-" : choice[0]->id;
            numbers[product.GetVarenr(&choice)].insert(context + " in finish " + finish);
        }
    }

    [[nodiscard]] std::vector<std::string> UnpricedNumbers() const {
        std::vector<std::string> problems;
        for (const auto& [number, users] : numbers) {
            const std::string who = *users.begin();
            if (number == "n/a") {
                problems.push_back(who + " is not priced (\"n/a\")");
                continue;
            }
            if (rangeItems.count(number) == 0)
                problems.push_back(number + " (" + who + ") is not an item of range.json");
            for (const auto& [country, list] : priced) {
                if (list.count(number) == 0 && kDeliberatelyUnpriced.count({country, number}) == 0)
                    problems.push_back(number + " (" + who + ") has no price in country " +
                                       std::to_string(country));
            }
        }
        return problems;
    }

    // Each record of a prepared set names a catalogue product, finishes that product offers in
    // their groups and, on an earlier record's product, a numbered point that takes it.
    static void CheckSetRecords(KorvanProduct& set, std::vector<std::string>& problems) {
        const std::string name = set.GetObject().name;
        std::vector<KorvanProduct*> parts;
        for (std::size_t i = 0; i < set.spawnInstead.size(); ++i) {
            const SerializedProduct& record = set.spawnInstead[i];
            const std::string where =
                name + " record " + std::to_string(i) + " (" + record.productKey + ")";
            KorvanProduct* part = nullptr;
            if (!ResourceLookup::TryGetReference(record.productKey, part))
                part = nullptr;
            parts.push_back(part);
            if (part == nullptr) {
                problems.push_back(where + ": no template has this key");
                continue;
            }
            const std::vector<std::vector<KorvanMaterial*>> offered = part->GetAvailableMaterials();
            for (std::size_t g = 0; g < record.materialKeys.size(); ++g) {
                const std::string& id = record.materialKeys[g];
                KorvanMaterial* finish = nullptr;
                if (id.empty())
                    continue;
                if (!ResourceLookup::TryGetReference(id, finish))
                    problems.push_back(where + ": finish " + id + " is not known");
                else if (g >= offered.size() || std::find(offered[g].begin(), offered[g].end(),
                                                          finish) == offered[g].end())
                    problems.push_back(where + ": finish " + id + " is not offered in group " +
                                       std::to_string(g));
            }
            if (record.suppProductIndex < 0)
                continue;
            const auto support = static_cast<std::size_t>(record.suppProductIndex);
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
    std::map<int, std::set<std::string>> priced;
    std::set<std::string> rangeItems;
    std::set<std::string> textKeys;
    std::map<std::string, std::string> rangeFinishes;
    // Item number -> who answered it.
    std::map<std::string, std::set<std::string>> numbers;
};

TEST_F(CatalogueTest, LoadsWithEveryReferenceResolvedAndEveryKeyRegisteredOnce) {
    ASSERT_TRUE(loaded) << loaded.ToString();
    EXPECT_GE(loaded.templateCount, 10u);
    EXPECT_TRUE(lookupLog.empty()) << Joined(lookupLog);
}

TEST_F(CatalogueTest, EverySeriesProductAndRangeFinishResolvesToTheCatalogue) {
    std::vector<std::string> problems;
    for (const Json& series : range.at("series")) {
        for (const Json& category : series.at("categories")) {
            for (const Json& key : category.at("products")) {
                KorvanProduct* product = nullptr;
                if (!ResourceLookup::TryGetReference(key.get<std::string>(), product))
                    problems.push_back("series " + series.at("key").get<std::string>() +
                                       " names the product " + key.dump() +
                                       " that no template has");
            }
        }
    }
    Testing::LogCapture log;
    for (const Json& entry : range.at("products")) {
        const std::string key = entry.at("key");
        KorvanProduct* product = nullptr;
        if (!ResourceLookup::TryGetReference(key, product)) {
            problems.push_back("range.json product " + key + " has no template");
            continue;
        }
        for (const Json& id : entry.value("materials", Json::array())) {
            KorvanMaterial* finish = nullptr;
            if (!ResourceLookup::TryGetReference(id.get<std::string>(), finish))
                problems.push_back(key + ": range.json finish " + id.dump() + " has no asset");
            else if (!product->IsMaterialAvailable(finish))
                problems.push_back(key + ": range.json offers finish " + id.dump() +
                                   " that the template does not");
        }
    }
    for (KorvanProduct* product : TemplateProducts()) {
        const std::string key = product->GetKey();
        if (key != "ignore" && textKeys.count(key) == 0)
            problems.push_back("template " + product->GetObject().name + ": product key " + key +
                               " is not in range.json, so the server has no name for it");
        for (const std::vector<KorvanMaterial*>& group : product->GetAvailableMaterials()) {
            for (const KorvanMaterial* finish : group) {
                const auto known = rangeFinishes.find(finish->id);
                if (known == rangeFinishes.end() || known->second != finish->NameKey())
                    problems.push_back(key + ": finish " + finish->id + " (" + finish->NameKey() +
                                       ") is not a finish of range.json");
            }
        }
    }
    for (const KorvanMaterial* finish : assets.GetAssets<KorvanMaterial>()) {
        if (finish->priceGroup < 1 || finish->priceGroup > 4)
            problems.push_back(finish->id + ": price group " + std::to_string(finish->priceGroup) +
                               " is not 1 to 4");
    }
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // A price-group flag whose finish has no asset is reported by the lookup.
    EXPECT_TRUE(log.Warnings().empty()) << Joined(log.Warnings());
}

// Walks a template's authored form for texts with a key and a fallback.
void CollectTextKeys(const Json& node, const std::string& path,
                     std::map<std::string, std::string>& found) {
    if (node.is_object()) {
        if (node.size() == 2 && node.contains("key") && node.contains("fallback") &&
            node["key"].is_string()) {
            if (!node["key"].get<std::string>().empty())
                found.emplace(node["key"].get<std::string>(), path);
            return;
        }
        for (auto it = node.begin(); it != node.end(); ++it)
            CollectTextKeys(it.value(), path + "." + it.key(), found);
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            CollectTextKeys(node[i], path + "[" + std::to_string(i) + "]", found);
    }
}

TEST_F(CatalogueTest, EveryTextKeyTheCatalogueNamesIsADynamicVariableOfTheServer) {
    std::map<std::string, std::string> used;
    for (const std::string& name : assets.GetTemplateNames())
        CollectTextKeys(Json::parse(assets.WriteTemplate(name)), name, used);
    for (const std::string& id : assets.GetAssetIds())
        CollectTextKeys(Json::parse(assets.WriteAsset(id)), id, used);
    for (const Kolli* kolli : assets.GetAssets<Kolli>())
        used.emplace(kolli->GetKey(), kolli->id);
    ASSERT_FALSE(used.empty());
    std::vector<std::string> problems;
    for (const auto& [key, where] : used) {
        if (textKeys.count(key) == 0)
            problems.push_back(where + ": " + key);
    }
    EXPECT_TRUE(problems.empty()) << "keys without a server text:" << Joined(problems);
}

TEST_F(CatalogueTest, EveryPlaceableTemplateStartsInItsDefaultFinishesWithoutWarnings) {
    for (KorvanProduct* source : TemplateProducts()) {
        if (source->GetComponent<StandardConfigurator::Draggable>() == nullptr)
            continue;  // order lines only (drivers, faders): never placed
        Testing::LogCapture log;
        KorvanProduct& product = Place(*source);
        Frame();
        EXPECT_TRUE(log.Warnings().empty() && log.Errors().empty())
            << source->GetObject().name << ":" << Joined(log.Warnings()) << Joined(log.Errors());
        const int groups = product.CountMaterialGroups();
        for (int g = 0; g < groups; ++g) {
            ASSERT_LT(static_cast<std::size_t>(g), product.hMaterials.size());
            EXPECT_TRUE(product.hMaterials[g] != nullptr)
                << source->GetObject().name << " has no finish in group " << g;
        }
        world.DestroyImmediate(product.GetObject());
        Frame();
    }
}

TEST_F(CatalogueTest, EveryItemNumberTheRulesGiveIsPricedInEveryCountry) {
    // Each product on its own, in every finish it offers. A prepared set has no number of its
    // own: its records' products are priced, so the records must name them as they are.
    std::vector<std::string> problems;
    int sets = 0;
    for (KorvanProduct* source : TemplateProducts()) {
        if (!source->spawnInstead.empty()) {
            CheckSetRecords(*source, problems);
            ++sets;
            continue;
        }
        CollectNumbers(Place(*source), source->GetObject().name);
    }
    EXPECT_GT(sets, 0) << "the catalogue offers no prepared set";

    // Parts sold as sets are numbered by how many rest on one product: fill every product's
    // points with each part they take, one more at a time.
    for (KorvanProduct* source : TemplateProducts()) {
        std::set<const StandardConfigurator::Product*> parts;
        for (const Engine::Ref<StandardConfigurator::SnapPoint>& point : source->snapPoints()) {
            for (const Engine::Ref<StandardConfigurator::Product>& part :
                 point->allowedProducts.Value())
                parts.insert(part.Get());
        }
        for (const StandardConfigurator::Product* part : parts) {
            auto* partSource = const_cast<KorvanProduct*>(dynamic_cast<const KorvanProduct*>(part));
            ASSERT_NE(partSource, nullptr)
                << source->GetObject().name << " takes a non-furniture part";
            KorvanProduct& holder = Place(*source);
            std::vector<KorvanProduct*> placed;
            for (const Engine::Ref<StandardConfigurator::SnapPoint>& point : holder.snapPoints()) {
                if (!point->IsProductAllowed(partSource))
                    continue;
                KorvanProduct& added = Place(*partSource);
                ASSERT_TRUE(added.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(
                    point.Get()));
                placed.push_back(&added);
                for (std::size_t i = 0; i < placed.size(); ++i)
                    CollectNumbers(*placed[i], partSource->GetObject().name + " (" +
                                                   std::to_string(placed.size()) + " on " +
                                                   source->GetObject().name + ")");
            }
        }
    }
    // A set's other parts answer "n/a" by design; the master carries the number.
    const auto notPriced = numbers.find("n/a");
    if (notPriced != numbers.end()) {
        std::set<std::string> alone;
        for (const std::string& who : notPriced->second) {
            if (who.find(" on ") == std::string::npos)
                alone.insert(who);
        }
        if (alone.empty())
            numbers.erase(notPriced);
        else
            notPriced->second = alone;
    }

    // Package lines: every unit a package rule takes becomes a package number.
    std::vector<std::string> units;
    for (const auto& entry : numbers)
        units.push_back(entry.first);
    int packages = 0;
    for (const Engine::Ref<Kolli>& kolli : Kolli::all()) {
        if (!kolli->enabled || kolli->amount <= 0)
            continue;
        for (const std::string& unit : units) {
            if (unit != "n/a" && kolli->Match(unit)) {
                numbers[kolli->Replace(unit)].insert("package " + kolli->id + " of " + unit);
                ++packages;
            }
        }
    }
    EXPECT_GT(packages, 0) << "no package rule takes any item number";

    for (const std::string& unpriced : UnpricedNumbers())
        problems.push_back(unpriced);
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
        Frame();
        Frame();
        std::vector<StandardConfigurator::Product*> resting = parent.GetSupportedProducts(false);
        KorvanProduct::IncludedProducts included = parent.GetIncludedProducts();
        while (const std::optional<IncludedProduct> pair = included.Next()) {
            bool free = false;
            for (StandardConfigurator::Product* each : resting) {
                auto* part = dynamic_cast<KorvanProduct*>(each);
                if (part == nullptr || part->sourceTemplate.Get() != pair->product)
                    continue;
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
        if (auto* drag = product->GetComponent<StandardConfigurator::Draggable>();
            drag != nullptr && dynamic_cast<KorvanDraggableSnap*>(drag) == nullptr &&
            dynamic_cast<KorvanDraggableSurfaceObject*>(drag) == nullptr)
            problems.push_back(name + ": the draggable is not a furniture drag");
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
    ASSERT_EQ(resting.size(), 1u);
    auto* legs = dynamic_cast<KorvanProduct*>(resting[0]);
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->GetKey(), "nordvik_legs_80");
    EXPECT_EQ(OrderLines(), std::vector<std::string>{"1280-10 x1"});

    KorvanMaterial* brass = nullptr;
    for (KorvanMaterial* finish : assets.GetAssets<KorvanMaterial>())
        brass = finish->id == "20" ? finish : brass;
    ASSERT_NE(brass, nullptr);
    legs->ChangeMaterial(brass, 0, false);
    EXPECT_EQ(OrderLines(), std::vector<std::string>{"1280-10 x1"}) << "still free in brass";

    // Legs bought on their own are charged.
    Place(Template("nordvik_legs_80"));
    EXPECT_EQ(OrderLines(), (std::vector<std::string>{"1280-10 x1", "1291-72 x1"}));
}

TEST_F(CatalogueTest, AnLedStripGivesTheOrderTheUsersDriverAndFaderLines) {
    KorvanProduct& cabinet = Place(Template("nordvik_cabinet_80"));
    Frame();
    EXPECT_EQ(OrderLines(), std::vector<std::string>{"1280-10 x1"}) << "no lighting, no drivers";

    Attach(cabinet, 3, "nordvik_led_80");
    KorvanProductOverview::SetDriverCountOffset(2);
    KorvanProductOverview::SetFaderCountOffset(1);
    EXPECT_EQ(OrderLines(),
              (std::vector<std::string>{"1280-10 x1", "1293-00 x1", "1295-00 x2", "1296-00 x1"}));
}

TEST_F(CatalogueTest, TheSideTableShowsOneOfItsTwoVariantsAtATime) {
    KorvanProduct& table = Place(Template("lunde_side_table_45"));
    Frame();
    VisualToggle& variants = table.visualToggles;
    ASSERT_TRUE(variants.HasOptions());
    ASSERT_EQ(variants.groups.size(), 2u);
    Engine::SceneObject* plain = variants.groups[0].sceneObject.Get();
    Engine::SceneObject* shelf = variants.groups[1].sceneObject.Get();
    ASSERT_TRUE(plain != nullptr && shelf != nullptr);
    EXPECT_EQ(shelf->GetParent(), &table.GetObject())
        << "the copy's own object, not the template's";
    EXPECT_FALSE(shelf->IsActiveSelf()) << "it starts without the lower shelf";

    variants.NextIndex();
    EXPECT_TRUE(shelf->IsActiveSelf());
    EXPECT_FALSE(plain->IsActiveSelf());
    EXPECT_EQ(OrderLines(), std::vector<std::string>{"1362-17 x1"}) << "one price for both";
}

}  // namespace
