/*
 * Checks how scene products become priced order lines. Products are filtered, grouped by item
 * number and counted in bundles; free items are then taken off, packages formed, and driver and
 * fader lines added for LED scenes. Most tests build products with Item() or Items(), make an
 * overview from the whole scene or from a chosen list, and compare it as short strings. Driver and
 * fader counts are static state shared by all overviews, so the fixture resets them around each
 * test.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pricing/DriverWarningMarker.h"
#include "pricing/KorvanProductOverview.h"
#include "pricing/Pricelist.h"
#include "pricing/VarenrFixed.h"
#include "pricing/VarenrIgnore.h"
#include "pricing/VarenrScene.h"
#include "server/Extensions.h"
#include "support/LogCapture.h"

using namespace Furniture;
using namespace Pricing;
using namespace StandardConfigurator;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Stands in for the driver-warning component that LED products carry.
class LedLighting : public Engine::Component, public DriverWarningMarker {
    KORVAN_OBJECT(LedLighting, Engine::Component)
};

// Adds package rules, kits and driver and fader templates to the scene's own assets, together with
// a price list. Some item numbers used below have no price on purpose.
class KorvanProductOverviewTest : public ::testing::Test, public Testing::VarenrScene {
protected:
    // The sources are loaded before the lookup is initialized, so that it can find them.
    // Kolli::all() holds on to its list even after the lookup is reset, so ForgetAll() is needed
    // for the rules of this fixture to replace those of an earlier test.
    KorvanProductOverviewTest() {
        const Engine::AssetLoadResult loaded = assets.LoadSources({{"overview.json", kPackages},
                                                                   {"kit.json", kKit},
                                                                   {"any.json", kAnyFinishKit},
                                                                   {"leg.json", kLeg},
                                                                   {"driver.json", kDriver},
                                                                   {"fader.json", kFader}});
        EXPECT_TRUE(loaded) << loaded.ToString();
        ResourceLookup::Initialize();
        Kolli::ForgetAll();
        driver = &TemplateProduct("overview_driver");
        fader = &TemplateProduct("overview_fader");
        prices.data = Ostrum::ServerUtilities::Extensions::ReadRecord<PricelistData>(
            R"({"item":[{"number":"A","price":10},{"number":"B","price":7},
                        {"number":"F","price":3},{"number":"P-A","price":5},
                        {"number":"P4-A","price":16},{"number":"DRV","price":200},
                        {"number":"FAD","price":50},{"number":"KIT","price":900},
                        {"number":"LEG","price":40},{"number":"RACK","price":100},
                        {"number":"C","price":60}]})",
            "test");
        KorvanProductOverview::SetDriverCountOffset(0);
        KorvanProductOverview::SetFaderCountOffset(0);
    }
    // The offsets are static and would otherwise carry over into whichever test runs next.
    ~KorvanProductOverviewTest() override {
        KorvanProductOverview::SetDriverCountOffset(0);
        KorvanProductOverview::SetFaderCountOffset(0);
    }

    // A scene product priced by one fixed item number covering `contains` products.
    KorvanProduct& Item(const std::string& varenr, int contains = 1) {
        KorvanProduct& product = Bare(varenr);
        auto& rule = product.GetObject().AddComponent<VarenrFixed>();
        rule.varenr = varenr;
        rule.contains = contains;
        return product;
    }
    // Makes `count` separate scene products with the same item number; `contains` is how many of
    // them one ordered unit covers.
    std::vector<KorvanProduct*> Items(const std::string& varenr, int count, int contains = 1) {
        std::vector<KorvanProduct*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(&Item(varenr, contains));
        return made;
    }
    // Goes through the scene, so hidden, ignored and included products are filtered out first. The
    // overview is built anew on each call and reflects products added in between.
    [[nodiscard]] KorvanProductOverview Overview() {
        return KorvanProductOverview::OfScene(&prices, driver, fader, nullptr);
    }
    // The overview of just these products, priced as the scene's would be.
    [[nodiscard]] KorvanProductOverview Overview(const std::vector<KorvanProduct*>& list) {
        // The list goes straight to the constructor, with item number, price and bundle size
        // supplied as callbacks. Products that earlier table rows left in the scene are therefore
        // not counted.
        return KorvanProductOverview(
            list, [](KorvanProduct& p) { return p.GetVarenr(); },
            [this](KorvanProduct& p) { return prices.GetPrice(p.GetVarenr()); },
            [](KorvanProduct& p) { return p.GetBundleCount(); }, driver, fader, nullptr, &prices);
    }
    // "id count x price" per line, in line order.
    [[nodiscard]] static std::vector<std::string> Lines(const KorvanProductOverview& overview) {
        std::vector<std::string> lines;
        for (const auto& line : overview.products)
            lines.push_back(line->id + " " + std::to_string(line->count) + "x" +
                            std::to_string(line->singlePrice));
        return lines;
    }

    // As the price-list window holds them: templates outside the scene.
    KorvanProduct* driver = nullptr;
    KorvanProduct* fader = nullptr;
    Pricelist prices;

    // The amount is the number of units one package takes. Below zero the matching line is
    // dropped, and zero forms no package. The disabled rule would take three units, which makes it
    // visible if the enabled flag were ignored.
    static constexpr const char* kPackages = R"([
  { "$type": "Kolli", "$id": "kolli/pair", "pattern": "^P-(\\w+)$", "replacement": "P2-$1",
    "amount": 2 },
  { "$type": "Kolli", "$id": "kolli/four", "pattern": "^P-(\\w+)$", "replacement": "P4-$1",
    "amount": 4 },
  { "$type": "Kolli", "$id": "kolli/loose", "pattern": "^X-", "replacement": "", "amount": -1 },
  { "$type": "Kolli", "$id": "kolli/never", "pattern": "^Z-", "replacement": "ZZ", "amount": 0 },
  { "$type": "Kolli", "$id": "kolli/off", "pattern": "^P-", "replacement": "P3", "amount": 3,
    "enabled": false }
])";
    // The leg is not part of the kit's own object: the snap point spawns it from the leg template,
    // with the same finish, 81, as the kit.
    static constexpr const char* kKit = R"(
  { "$template": "overview_kit", "name": "Kit",
    "components": [ { "$type": "KorvanProduct", "hMaterials": ["asset:finish/81"] },
                    { "$type": "VarenrFixed", "varenr": "KIT" } ],
    "children": [ { "name": "leg", "components": [ { "$type": "SnapPoint",
        "collisionCheck": false, "startProduct": "template:overview_leg#DraggableSnap" } ] } ] })";
    // Includes a leg of whatever finish.
    static constexpr const char* kAnyFinishKit = R"(
  { "$template": "overview_any_kit", "name": "Kit",
    "components": [ { "$type": "KorvanProduct", "hMaterials": ["asset:finish/81"] },
                    { "$type": "VarenrFixed", "varenr": "KIT" } ],
    "children": [ { "name": "leg", "components": [ { "$type": "KorvanSnapPoint",
        "collisionCheck": false, "includedSetting": "Always",
        "startProduct": "template:overview_leg#DraggableSnap" } ] } ] })";
    // The kits' snap points refer to the template's DraggableSnap, so the leg must carry that
    // component.
    static constexpr const char* kLeg = R"(
  { "$template": "overview_leg", "name": "Leg",
    "components": [ { "$type": "KorvanProduct", "hMaterials": ["asset:finish/81"] },
                    { "$type": "DraggableSnap" }, { "$type": "VarenrFixed", "varenr": "LEG" } ] })";
    static constexpr const char* kDriver = R"(
  { "$template": "overview_driver", "name": "Driver",
    "components": [ { "$type": "KorvanProduct", "icon": { "spriteName": "driver" } },
                    { "$type": "VarenrFixed", "varenr": "DRV" } ] })";
    static constexpr const char* kFader = R"(
  { "$template": "overview_fader", "name": "Fader",
    "components": [ { "$type": "KorvanProduct", "icon": { "spriteName": "fader" } },
                    { "$type": "VarenrFixed", "varenr": "FAD" } ] })";
};

TEST_F(KorvanProductOverviewTest, GroupsByItemNumberInOrderOfFirstAppearance) {
    Items("A", 3);
    KorvanProduct& firstB = Item("B");
    Item("A");
    Item("B");
    Item("UNPRICED");

    // Capturing starts before the overview is made, because the missing price is reported while it
    // is built.
    Testing::LogCapture log;
    const KorvanProductOverview overview = Overview();
    // The A added later joins the first line: 3 + 1 = 4. An item number without a price keeps its
    // line at price 0 and adds nothing to the total of 54.
    EXPECT_THAT(Lines(overview), ElementsAre("A 4x10", "B 2x7", "UNPRICED 1x0"));
    // A line refers to the first product that opened it.
    EXPECT_EQ(overview.products[1]->reference.Get(), &firstB);
    EXPECT_EQ(overview.totalPrice, 4 * 10 + 2 * 7);
    EXPECT_THAT(log.Warnings(), ElementsAre("No price found for varenr: UNPRICED"));
}

TEST_F(KorvanProductOverviewTest, BundleCountsAreRoundedUp) {
    struct Case {
        int products;
        int contains;
        int lineCount;
    };
    // A set size below 1 is broken data and counts every product on its own.
    const std::vector<Case> cases = {{5, 2, 3}, {4, 2, 2}, {1, 3, 1}, {7, 7, 1}, {3, 0, 3}};
    for (const Case& c : cases) {
        const KorvanProductOverview overview = Overview(Items("A", c.products, c.contains));
        ASSERT_EQ(overview.products.size(), 1u);
        EXPECT_EQ(overview.products[0]->count, c.lineCount) << c.products << "/" << c.contains;
        EXPECT_EQ(overview.totalPrice, c.lineCount * 10);
    }
}

TEST_F(KorvanProductOverviewTest, SetPartsAreOneLineOfTheMastersBundle) {
    KorvanProduct& rack = Place("pricing_rack");
    PlaceOn(rack, "p1", "pricing_shelf");
    PlaceOn(rack, "p2", "pricing_shelf");
    PlaceOn(rack, "p3", "pricing_shelf");
    Frame();
    // The three shelves no longer show up under item numbers of their own: together they are one
    // unit of C.
    EXPECT_THAT(Lines(Overview()), ElementsAre("RACK 1x100", "C 1x60"));
}

TEST_F(KorvanProductOverviewTest, FreeItemNumbersTakeOneUnitPerUnitOfTheGivingLine) {
    // Each A gives away one F, so two of the three F are free. "MISSING" has no line to take from
    // and is passed over.
    for (KorvanProduct* giver : Items("A", 2))
        giver->extraFreeVarenr = {"F", "MISSING"};
    Items("F", 3);
    Items("B", 1);
    EXPECT_THAT(Lines(Overview()), ElementsAre("A 2x10", "F 1x3", "B 1x7"));

    // The new A names no free item itself, yet the line now counts three units and takes three F.
    // The amount comes from the line's count, not from the single products.
    Item("A");
    EXPECT_THAT(Lines(Overview()), ElementsAre("A 3x10", "B 1x7")) << "gone at 0";
}

TEST_F(KorvanProductOverviewTest, FreeItemNumbersWorkFromTheLastLineAndSkipRemovedLines) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> products;  // item number, free number
        std::vector<std::string> lines;
    };
    // Going from the first line to the last would give other results: in the first row A would
    // remove B, B's turn would be skipped and C would stay charged; in the second only B would be
    // left.
    const std::vector<Case> cases = {
        // C goes before B's turn, then B before A's: only the first line is left.
        {{{"A", "B"}, {"B", "C"}, {"C", ""}}, {"A 1x10"}},
        // B takes A before A's turn comes, so A's free C stays charged.
        {{{"A", "C"}, {"C", ""}, {"B", "A"}}, {"C 1x60", "B 1x7"}},
    };
    for (const Case& c : cases) {
        std::vector<KorvanProduct*> list;
        for (const auto& [varenr, free] : c.products) {
            list.push_back(&Item(varenr));
            if (!free.empty())
                list.back()->extraFreeVarenr = {free};
        }
        EXPECT_THAT(Lines(Overview(list)), ::testing::ElementsAreArray(c.lines));
    }
}

TEST_F(KorvanProductOverviewTest, PackagesAreFormedLargestFirst) {
    struct Case {
        std::string varenr;
        int units;
        std::vector<std::string> lines;
    };
    // Eleven units make two packages of four, one of two and one loose unit: 8 + 2 + 1. The loose
    // rest keeps its place, packages follow from large to small, and a line used up completely
    // disappears, as with eight units. Three units become 2 + 1, because the rule for three is
    // disabled. P2-A has no price and shows 0.
    const std::vector<Case> cases = {
        {"P-A", 11, {"P-A 1x5", "P4-A 2x16", "P2-A 1x0"}},
        {"P-A", 8, {"P4-A 2x16"}},
        {"P-A", 3, {"P-A 1x5", "P2-A 1x0"}},
        {"P-A", 1, {"P-A 1x5"}},
        {"X-1", 5, {}},
        {"Z-1", 6, {"Z-1 6x0"}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(Lines(Overview(Items(c.varenr, c.units))), ::testing::ElementsAreArray(c.lines))
            << c.units << " " << c.varenr;
    }
}

TEST_F(KorvanProductOverviewTest, PackageLinesCarryTheRulesPictureAndAMissingPriceIsZero) {
    Items("P-A", 2);
    // The picture is set on the rule before the overview is made, since the package line takes it
    // from there.
    assets.FindAsset<Kolli>("kolli/pair")->icon.spriteName = "box";
    Testing::LogCapture log;
    const KorvanProductOverview overview = Overview();
    ASSERT_THAT(Lines(overview), ElementsAre("P2-A 1x0"));
    EXPECT_EQ(overview.products[0]->iconSprite, "box");
    // A package line stands for several products, so it refers to none.
    EXPECT_FALSE(overview.products[0]->reference);
    EXPECT_THAT(log.Warnings(), ElementsAre("No price found for varenr: P2-A"));
}

TEST_F(KorvanProductOverviewTest, DriverAndFaderLinesOnlyForScenesWithLedLighting) {
    Item("A");
    // The counts are set before there is any LED lighting, so the missing lines are due to the
    // scene and not to counts of zero.
    KorvanProductOverview::SetDriverCountOffset(3);
    KorvanProductOverview::SetFaderCountOffset(1);
    EXPECT_THAT(Lines(Overview()), ElementsAre("A 1x10"));
    EXPECT_FALSE(Overview().hasDrivers);

    // One product with the marker component is enough to switch both lines on. They follow the
    // ordinary lines, driver first, with the offsets as their counts.
    Item("B").GetObject().AddComponent<LedLighting>();
    KorvanProductOverview overview = Overview();
    EXPECT_TRUE(overview.hasDrivers);
    EXPECT_THAT(Lines(overview), ElementsAre("A 1x10", "B 1x7", "DRV 3x200", "FAD 1x50"));
    EXPECT_EQ(overview.totalPrice, 10 + 7 + 600 + 50);
    // The static accessors give the lines of the overview made last, the same objects that stand
    // in its list.
    EXPECT_EQ(KorvanProductOverview::driverProduct(), overview.products[2]);
    EXPECT_EQ(KorvanProductOverview::faderProduct()->iconSprite, "fader");

    // The price-list window changes the counts in place and sums again.
    KorvanProductOverview::driverProduct()->count = 1;
    // Summing again also stores the result, which the next line reads: 10 + 7 + 1 x 200 + 50 =
    // 267.
    EXPECT_EQ(overview.GetTotalPrice(), 10 + 7 + 200 + 50);
    EXPECT_EQ(overview.totalPrice, 267);
}

TEST_F(KorvanProductOverviewTest, DriverAndFaderCountsAreClamped) {
    using Overview = KorvanProductOverview;
    // Clamping happens when a value is set, so the order of calls matters. Faders are limited to 0
    // up to the driver count of that moment: with 3 drivers, 5 becomes 3 and -1 becomes 0. A later
    // change of the driver count does not apply the limit again.
    Overview::SetDriverCountOffset(-2);
    EXPECT_EQ(Overview::driverCountOffset(), 0);
    Overview::SetFaderCountOffset(1);
    EXPECT_EQ(Overview::faderCountOffset(), 0) << "no faders without drivers";
    Overview::SetDriverCountOffset(3);
    Overview::SetFaderCountOffset(5);
    EXPECT_EQ(Overview::faderCountOffset(), 3);
    Overview::SetFaderCountOffset(-1);
    EXPECT_EQ(Overview::faderCountOffset(), 0);
    Overview::SetFaderCountOffset(3);
    Overview::SetDriverCountOffset(1);
    EXPECT_EQ(Overview::faderCountOffset(), 3) << "lowering drivers leaves faders to the caller";
    Overview::SetDoorstopCountOffset(-4);
    EXPECT_EQ(Overview::doorstopCountOffset(), 0);
}

TEST_F(KorvanProductOverviewTest, PricedProductsLeaveOutHiddenUnpricedAndIncludedOnes) {
    // Two kits spawn one leg each in Frame(), which together with the loose one makes three legs.
    // The loose leg exists before the spawned ones and so comes first among them.
    KorvanProduct& kitA = Place("overview_kit");
    Place("overview_kit");
    KorvanProduct& looseLeg = Place("overview_leg");
    Item("A").GetObject().SetActive(false);
    Bare("Ignored").GetObject().AddComponent<VarenrIgnore>();
    Frame();
    ASSERT_EQ(kitA.GetSupportedProducts(false).size(), 1u) << "the kit's leg was spawned";

    // Each kit brings one leg of its finish; the loose leg is charged.
    EXPECT_THAT(Lines(Overview()), ElementsAre("KIT 2x900", "LEG 1x40"));
    const std::vector<KorvanProduct*> priced = KorvanProductOverview::PricedSceneProducts();
    // Two kits and one leg: each kit takes one of the three legs off the list, and the hidden and
    // ignored products never enter it.
    EXPECT_EQ(priced.size(), 3u);
    EXPECT_EQ(std::find(priced.begin(), priced.end(), &looseLeg), priced.end())
        << "the first matching product in registry order is the one dropped";

    // A leg given another finish than its kit's is no longer included.
    auto* keptLeg = dynamic_cast<KorvanProduct*>(kitA.GetSupportedProducts(false)[0]);
    looseLeg.hMaterials = {&Finish("82")};
    keptLeg->hMaterials = {&Finish("82")};
    EXPECT_THAT(Lines(Overview()), ElementsAre("KIT 2x900", "LEG 2x40"));
}

TEST_F(KorvanProductOverviewTest, IncludedProductsSkipOtherFinishesAndProductsDroppedBefore) {
    KorvanProduct& otherFinishLeg = Place("overview_leg");
    KorvanProduct& kitFinishLeg = Place("overview_leg");
    KorvanProduct& kit = Place("overview_kit");
    Place("overview_any_kit");
    Frame();
    // The finishes change after Frame(), when the kits have already spawned their legs.
    otherFinishLeg.hMaterials = {&Finish("82")};
    kit.hMaterials = {&Finish("82")};

    // The kit's pair passes over the legs of finish 81 to the first of 82; the next kit takes
    // any finish, so it passes over that dropped leg to the first still charged.
    const std::vector<KorvanProduct*> priced = KorvanProductOverview::PricedSceneProducts();
    // The scene has two kits and four legs, two placed by hand and two spawned. Each kit drops one
    // leg, which leaves two kits and two legs. A leg dropped for one kit must not count for the
    // next, or three legs would be charged.
    EXPECT_EQ(priced.size(), 4u);
    for (const KorvanProduct* dropped : {&otherFinishLeg, &kitFinishLeg})
        EXPECT_EQ(std::find(priced.begin(), priced.end(), dropped), priced.end());
    EXPECT_THAT(Lines(Overview()), ElementsAre("KIT 2x900", "LEG 2x40"));
}

TEST_F(KorvanProductOverviewTest, EachOverviewFormsTheSetsAsTheSceneStandsThen) {
    KorvanProduct& rack = Place("pricing_rack");
    KorvanProduct& first = PlaceOn(rack, "p1", "pricing_shelf");
    PlaceOn(rack, "p2", "pricing_shelf");
    Frame();
    // Two shelves on the rack form one unit of B; the third placed below turns the set into C.
    EXPECT_THAT(Lines(Overview()), ElementsAre("RACK 1x100", "B 1x7"));

    // No frame runs between this change and the next overview, so the set has to be formed anew
    // while the overview is made, not taken from an earlier state.
    PlaceOn(rack, "p3", "pricing_shelf");
    EXPECT_THAT(Lines(Overview()), ElementsAre("RACK 1x100", "C 1x60"));

    Testing::LogCapture log;
    // Taking the shelf off its snap point ends its part in the set. It is charged alone as A, and
    // the two that stay go back to B.
    ASSERT_TRUE(first.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(nullptr));
    EXPECT_THAT(Lines(Overview()), ElementsAre("RACK 1x100", "A 1x10", "B 1x7"));
}

}  // namespace
