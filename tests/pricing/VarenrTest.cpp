/*
 * Checks how a product gets its item number from the rule components on it. A rule gives a number,
 * gives "n/a" for a part not priced by itself, or gives no value, and then the product asks its
 * next rule. The first tests call single rules, and later ones go through GetVarenr to see the
 * rules together. Set rules keep state between calls: among like parts on one support the first
 * one asked becomes master and carries the number for all, so the order of the GetVarenr calls in
 * those tests is part of what they check.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/Transform.h"
#include "pricing/VarenrBundleFixed.h"
#include "pricing/VarenrBundleFixedAlt.h"
#include "pricing/VarenrBundleStandard.h"
#include "pricing/VarenrFixed.h"
#include "pricing/VarenrFixedAltFlippable.h"
#include "pricing/VarenrIgnore.h"
#include "pricing/VarenrReliant.h"
#include "pricing/VarenrScene.h"
#include "pricing/VarenrStandard.h"
#include "support/LogCapture.h"

using namespace Furniture;
using namespace Pricing;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class VarenrTest : public ::testing::Test, public Testing::VarenrScene {
protected:
    // The list keeps the order of `ids`, which matters because rules read the finish from entry 0.
    // It holds pointers only and owns no finish.
    [[nodiscard]] KorvanProduct::Materials Finishes(const std::vector<std::string>& ids) const {
        KorvanProduct::Materials list;
        for (const std::string& each : ids)
            list.emplace_back(&Finish(each));
        return list;
    }
    // Finds the set rule by its base class, so it works for shelf, board and glass alike. The part
    // must have one.
    [[nodiscard]] static VarenrBundle& Rule(KorvanProduct& part) {
        return *part.GetComponent<VarenrBundle>();
    }
    // A finish of price group 4 or 5, which the shared fixtures do not author.
    [[nodiscard]] KorvanMaterial& OddFinish(int priceGroup) {
        // The ids become "74" and "75", which show up in the middle of the expected numbers.
        auto finish = std::make_unique<KorvanMaterial>();
        finish->id = "7" + std::to_string(priceGroup);
        finish->priceGroup = priceGroup;
        odd.push_back(std::move(finish));
        return *odd.back();
    }

    // Held by pointer so that a finish keeps its address when the vector grows, since tests and
    // products keep pointers to it.
    std::vector<std::unique_ptr<KorvanMaterial>> odd;
};

TEST_F(VarenrTest, StandardBuildsPrefixFinishAndUniqueByPriceGroup) {
    KorvanProduct& product = Bare();
    auto& rule = product.GetObject().AddComponent<VarenrStandard>();
    rule.p4 = "44";
    struct Case {
        KorvanMaterial* finish;
        std::optional<std::string> expected;
    };
    // A number is the price group's prefix, the finish id and the unique part: "39" + "81" +
    // "0000", or "44" + "74" + "0000" with the p4 set above. Group 5 has no prefix and a null
    // finish has no id, so neither gets an answer.
    const std::vector<Case> cases = {
        {&Finish("81"), "39810000"}, {&Finish("15"), "31150000"},   {&Finish("93"), "39930000"},
        {&OddFinish(4), "44740000"}, {&OddFinish(5), std::nullopt}, {nullptr, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rule.GetValue({c.finish}), c.expected) << (c.finish ? c.finish->id : "none");
    rule.unique = "0012";
    EXPECT_EQ(rule.GetValue(Finishes({"81", "93"})), "39810012") << "only group 0 counts";
}

TEST_F(VarenrTest, StandardUniqueDefaultsFromTheObjectName) {
    // The digits after the last underscore are padded to four, so "Side_panel_7" gives "0007".
    // Five digits, a letter, a sign or nothing at all after the underscore gives no value.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"Shelf_12", "0012"},          {"Side_panel_7", "0007"},   {"Shelf_1234", "1234"},
        {"Shelf_12345", std::nullopt}, {"Shelf_1a", std::nullopt}, {"Shelf_", std::nullopt},
        {"Shelf_-1", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(VarenrStandard::UniqueFromName(name), expected) << name;

    auto& numbered = Bare("Top_42").GetObject().AddComponent<VarenrStandard>();
    numbered.ApplyAuthoringDefaults();
    EXPECT_EQ(numbered.unique, "0042");
    auto& plain = Bare("Top_big").GetObject().AddComponent<VarenrStandard>();
    plain.ApplyAuthoringDefaults();
    // A name without a usable number leaves "0000" in place.
    EXPECT_EQ(plain.unique, "0000");
}

TEST_F(VarenrTest, FixedIsNotPricedWhenHidden) {
    KorvanProduct& root = Bare("Frame");
    auto& own = root.GetObject().AddComponent<VarenrFixed>();
    Engine::SceneObject& optional = world.CreateObject("Drawer", &root.GetObject());
    auto& part = optional.AddComponent<VarenrFixed>();
    part.varenr = "DRAWER";

    // A VarenrFixed whose number was not set answers eight zeros, which is still an answer.
    EXPECT_EQ(own.GetValue({}), "00000000");
    EXPECT_EQ(part.GetValue({}), "DRAWER");
    optional.SetActive(false);
    EXPECT_EQ(part.GetValue({}), "n/a");
    optional.SetActive(true);
    // The drawer is itself still active here, so the rule has to look at its parents as well.
    root.GetObject().SetActive(false);
    EXPECT_EQ(part.GetValue({}), "n/a") << "hidden with its parent";
    EXPECT_EQ(own.GetValue({}), "n/a");
}

TEST_F(VarenrTest, FixedAltAnswersPerFinishAndFlippableReadsTheMirroredTable) {
    KorvanProduct& product = Bare("Door");
    auto& rule = product.GetObject().AddComponent<VarenrFixedAltFlippable>();
    rule.products = {{"D-81", &Finish("81")}, {"D-82", &Finish("82")}};
    rule.flippedProducts = {{"DL-81", &Finish("81")}};

    EXPECT_EQ(rule.GetValue(Finishes({"82"})), "D-82");
    EXPECT_EQ(rule.GetValue(Finishes({"15"})), std::nullopt);
    Engine::Transform& frame = product.GetTransform();
    // A negative x scale is what marks the door as mirrored. The y and z scales are kept.
    frame.SetLocalScale({-1.0f, frame.localScale.y, frame.localScale.z});
    EXPECT_EQ(rule.GetValue(Finishes({"81"})), "DL-81");
    // A mirrored door does not fall back on the ordinary table, although that one has D-82.
    EXPECT_EQ(rule.GetValue(Finishes({"82"})), std::nullopt);
    product.GetObject().SetActive(false);
    // Hidden gives "n/a", which ends the search, and not an empty value, which would pass the
    // question on.
    EXPECT_EQ(rule.GetValue(Finishes({"81"})), "n/a");
}

TEST_F(VarenrTest, ReliantAnswersByTheTemplateOnItsPointAndTheFinish) {
    KorvanProduct& rack = Place("pricing_rack");
    // The rule works in two steps: the template on p1 picks a group, then the finish picks the
    // number within it.
    auto& rule = *rack.GetComponent<VarenrReliant>();
    EXPECT_EQ(rule.GetValue(Finishes({"81"})), std::nullopt) << "point free";

    KorvanProduct& shelf = PlaceOn(rack, "p1", "pricing_shelf");
    EXPECT_EQ(rule.GetValue(Finishes({"81"})), "S-81");
    EXPECT_EQ(rule.GetValue(Finishes({"82"})), "S-82");
    EXPECT_EQ(rule.GetValue(Finishes({"15"})), std::nullopt);

    // Destroyed at once, so that p1 is free for the board on the next line.
    world.DestroyImmediate(shelf.GetObject());
    PlaceOn(rack, "p1", "pricing_board");
    EXPECT_EQ(rule.GetValue(Finishes({"82"})), std::nullopt) << "no group names the board";
}

TEST_F(VarenrTest, ProductTakesTheFirstAnswerAndNotAvailableCounts) {
    KorvanProduct& product = Bare("Unit");
    auto& standard = product.GetObject().AddComponent<VarenrStandard>();
    // `contains` differs between the two rules so that GetBundleCount shows which of them
    // answered.
    standard.contains = 2;
    auto& fixed = product.GetObject().AddComponent<VarenrFixed>();
    fixed.contains = 5;
    fixed.varenr = "FALLBACK";
    product.hMaterials = Finishes({"81"});
    Testing::LogCapture log;

    EXPECT_EQ(product.GetVarenr(), "39810000");
    EXPECT_EQ(product.GetBundleCount(), 2);
    const KorvanProduct::Materials odd5 = {&OddFinish(5)};
    // The finishes passed in replace the product's own for this call only. GetBundleCount is
    // called without any, so hMaterials is changed before it is asked again.
    EXPECT_EQ(product.GetVarenr(&odd5), "FALLBACK") << "price group 5 passes on";
    product.hMaterials = odd5;
    EXPECT_EQ(product.GetBundleCount(), 5);
    EXPECT_THAT(log.Entries(), IsEmpty());

    KorvanProduct& ignored = Bare("Cover");
    ignored.GetObject().AddComponent<VarenrIgnore>();
    ignored.GetObject().AddComponent<VarenrFixed>();
    // VarenrIgnore comes first, and its "n/a" keeps the VarenrFixed after it from being asked.
    EXPECT_EQ(ignored.GetVarenr(), "n/a");
    EXPECT_EQ(ignored.GetBundleCount(), 1);
    EXPECT_THAT(log.Entries(), IsEmpty()) << "n/a is an answer";

    KorvanProduct& bare = Bare("Plinth");
    EXPECT_EQ(bare.GetVarenr(), "n/a");
    EXPECT_EQ(bare.GetBundleCount(), 1);
    bare.GetObject().AddComponent<VarenrStandard>();
    EXPECT_EQ(bare.GetVarenr(), "n/a") << "no finish, no answer";
    // Three calls on the plinth, three warnings: GetBundleCount searches the rules too and warns
    // when none answers.
    EXPECT_THAT(log.Warnings(), ElementsAre("No varenr found on product Plinth",
                                            "No varenr found on product Plinth",
                                            "No varenr found on product Plinth"));
}

TEST_F(VarenrTest, FinishRulesGiveNoAnswerForAnEmptyFinishList) {
    KorvanProduct& rack = Place("pricing_rack");
    // With a shelf on p1 the reliant rule would have a group to choose from, so its missing answer
    // below comes from the empty finish list and not from a free point.
    PlaceOn(rack, "p1", "pricing_shelf");
    KorvanProduct& board = PlaceOn(rack, "p2", "pricing_board");
    KorvanProduct& glass = PlaceOn(rack, "p3", "pricing_glass");
    // Added behind the board's own set rule. That does not matter here, as the rules are called
    // directly.
    auto& standard = board.GetObject().AddComponent<VarenrStandard>();
    auto& alt = board.GetObject().AddComponent<VarenrFixedAlt>();
    alt.products = {{"X", &Finish("81")}};
    Testing::LogCapture log;

    const KorvanProduct::Materials none;
    EXPECT_EQ(standard.GetValue(none), std::nullopt);
    EXPECT_EQ(alt.GetValue(none), std::nullopt);
    EXPECT_EQ(rack.GetComponent<VarenrReliant>()->GetValue(none), std::nullopt);
    EXPECT_EQ(Rule(board).GetValue(none), std::nullopt);
    EXPECT_EQ(Rule(glass).GetValue(none), std::nullopt);
    // The reliant rule has no answer without a finish, so the fixed rule after it gives "RACK".
    EXPECT_EQ(rack.GetVarenr(&none), "RACK") << "the next rule decides";
    EXPECT_THAT(log.Entries(), IsEmpty());
}

TEST_F(VarenrTest, FirstShelfAskedCarriesTheSet) {
    KorvanProduct& rack = Place("pricing_rack");
    KorvanProduct& first = PlaceOn(rack, "p1", "pricing_shelf");
    KorvanProduct& second = PlaceOn(rack, "p2", "pricing_shelf");
    KorvanProduct& third = PlaceOn(rack, "p3", "pricing_shelf");
    Testing::LogCapture log;

    // Asked first, the middle shelf becomes master and counts all three. The bundles hold 1, 2 and
    // 4, so the smallest that covers three is C.
    EXPECT_EQ(second.GetVarenr(), "C");
    EXPECT_EQ(Rule(second).bundleStatus, BundleStatus::Master);
    // `amount` is the number of like parts found, not the 4 of the chosen bundle.
    EXPECT_EQ(Rule(second).amount, 3);
    // The others answer "n/a", so the set is priced once.
    EXPECT_EQ(first.GetVarenr(), "n/a");
    EXPECT_EQ(third.GetVarenr(), "n/a");
    EXPECT_EQ(Rule(first).bundleStatus, BundleStatus::Slave);
    EXPECT_EQ(second.GetBundleCount(), 1);
    // Asked again in another order, the unchanged scene keeps its master.
    EXPECT_EQ(third.GetVarenr(), "n/a");
    EXPECT_EQ(first.GetVarenr(), "n/a");
    EXPECT_EQ(second.GetVarenr(), "C");
    EXPECT_THAT(log.Entries(), IsEmpty());
}

TEST_F(VarenrTest, EachSupportHasItsOwnMaster) {
    KorvanProduct& left = Place("pricing_rack");
    KorvanProduct& right = Place("pricing_rack");
    KorvanProduct& a = PlaceOn(left, "p1", "pricing_shelf");
    KorvanProduct& b = PlaceOn(left, "p2", "pricing_shelf");
    KorvanProduct& c = PlaceOn(right, "p1", "pricing_shelf");
    PlaceOn(right, "p2", "pricing_board");

    // Two shelves on the left rack make B, and the one on the right makes A, because parts are
    // counted per support.
    EXPECT_EQ(a.GetVarenr(), "B");
    EXPECT_EQ(c.GetVarenr(), "A");
    EXPECT_EQ(b.GetVarenr(), "n/a");
    EXPECT_EQ(Rule(a).amount, 2);
    EXPECT_EQ(Rule(c).amount, 1) << "the board is not a like part";
    // A part alone on its support is still a master, of a set of one.
    EXPECT_EQ(Rule(c).bundleStatus, BundleStatus::Master);
}

TEST_F(VarenrTest, SetNumbersFollowTheSceneWhenPartsComeAndGo) {
    KorvanProduct& rack = Place("pricing_rack");
    KorvanProduct& first = PlaceOn(rack, "p1", "pricing_shelf");
    KorvanProduct& second = PlaceOn(rack, "p2", "pricing_shelf");
    EXPECT_EQ(first.GetVarenr(), "B");
    EXPECT_EQ(second.GetVarenr(), "n/a");

    KorvanProduct& third = PlaceOn(rack, "p3", "pricing_shelf");
    // Being asked first after the change does not make the new shelf master, since the rack
    // already has one.
    EXPECT_EQ(third.GetVarenr(), "n/a");
    EXPECT_EQ(first.GetVarenr(), "C") << "the master counts the added shelf";
    EXPECT_EQ(Rule(first).amount, 3);

    world.DestroyImmediate(first.GetObject());
    // With the master gone, the next shelf asked takes its place and counts the two that are left,
    // which gives B.
    EXPECT_EQ(third.GetVarenr(), "B") << "a shelf left takes over the set";
    EXPECT_EQ(second.GetVarenr(), "n/a");

    // A shelf taken off the rack stands alone, and the rack's set shrinks.
    Testing::LogCapture log;
    // A null point takes the shelf off the rack and leaves it without a support.
    ASSERT_TRUE(second.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(nullptr));
    EXPECT_EQ(second.GetVarenr(), "A");
    // Without a support there are no like parts to count, so the shelf is neither master nor slave
    // and takes its first bundle, with a warning.
    EXPECT_EQ(Rule(second).bundleStatus, BundleStatus::None);
    // The third shelf is still the rack's master and now counts only itself, so its number falls
    // from B to A.
    EXPECT_EQ(third.GetVarenr(), "A");
    EXPECT_EQ(Rule(third).amount, 1);
    EXPECT_THAT(log.Warnings(), ElementsAre("Parent is null (Shelf_12)"));
}

TEST_F(VarenrTest, OnlyPartsOfOneNumberFormASet) {
    // Board numbers name the finish: an oak pair and a single white board.
    KorvanProduct& rack = Place("pricing_rack");
    KorvanProduct& oak = PlaceOn(rack, "p1", "pricing_board");
    KorvanProduct& white = PlaceOn(rack, "p2", "pricing_board");
    KorvanProduct& otherOak = PlaceOn(rack, "p3", "pricing_board");
    oak.hMaterials = Finishes({"15"});
    white.hMaterials = Finishes({"81"});
    otherOak.hMaterials = Finishes({"15"});
    EXPECT_EQ(white.GetVarenr(), "39810001");
    // The pair takes the second bundle, whose p2 "32" replaces the usual "31" for this finish.
    EXPECT_EQ(otherOak.GetVarenr(), "32150002");
    EXPECT_EQ(oak.GetVarenr(), "n/a");
    EXPECT_EQ(Rule(otherOak).amount, 2);
    // Painted white too, the board joins the set.
    oak.hMaterials = Finishes({"81"});
    EXPECT_EQ(oak.GetVarenr(), "n/a");
    // The white board stays master and now counts two. Its prefix remains "39", because the second
    // bundle changes only p2.
    EXPECT_EQ(white.GetVarenr(), "39810002");
    // Left alone in its finish, the oak board goes back to the first bundle and the usual "31".
    EXPECT_EQ(otherOak.GetVarenr(), "31150001");

    // Shelf numbers do not name the finish: shelves of two finishes are still one set.
    KorvanProduct& shelves = Place("pricing_rack");
    KorvanProduct& first = PlaceOn(shelves, "p1", "pricing_shelf");
    KorvanProduct& second = PlaceOn(shelves, "p2", "pricing_shelf");
    first.hMaterials = Finishes({"81"});
    second.hMaterials = Finishes({"82"});
    // The shelf bundles carry plain numbers without a finish, so both shelves count as alike and
    // make B.
    EXPECT_EQ(first.GetVarenr(), "B");
    EXPECT_EQ(second.GetVarenr(), "n/a");
}

TEST_F(VarenrTest, MovedMasterYieldsToTheMasterItMeets) {
    KorvanProduct& left = Place("pricing_rack");
    KorvanProduct& right = Place("pricing_rack");
    KorvanProduct& moved = PlaceOn(left, "p1", "pricing_shelf");
    KorvanProduct& stay = PlaceOn(right, "p1", "pricing_shelf");
    PlaceOn(right, "p2", "pricing_shelf");
    // Both shelves are now masters, each on its own rack, which sets up the meeting below.
    EXPECT_EQ(moved.GetVarenr(), "A");
    EXPECT_EQ(stay.GetVarenr(), "B");

    auto* point = right.GetObject().Find("p3")->GetComponent<StandardConfigurator::SnapPoint>();
    ASSERT_TRUE(moved.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(point));
    // The moved shelf is asked first and still gives way, so the set keeps one master and is not
    // priced twice.
    EXPECT_EQ(moved.GetVarenr(), "n/a");
    // The master that stayed counts three shelves, and C is the bundle that covers them.
    EXPECT_EQ(stay.GetVarenr(), "C");
}

TEST_F(VarenrTest, SetRuleWarnings) {
    KorvanProduct& loose = Place("pricing_shelf");
    Testing::LogCapture log;
    EXPECT_EQ(loose.GetVarenr(), "A") << "no support: first bundle for the authored amount";
    EXPECT_EQ(Rule(loose).bundleStatus, BundleStatus::None);

    KorvanProduct& rack = Place("pricing_rack");
    KorvanProduct& shelf = PlaceOn(rack, "p1", "pricing_shelf");
    PlaceOn(rack, "p2", "pricing_shelf");
    PlaceOn(rack, "p3", "pricing_shelf");
    // The cast holds because the rule on pricing_shelf is a VarenrBundleFixed.
    auto& fixed = static_cast<VarenrBundleFixed&>(Rule(shelf));
    // The largest bundle now holds two and the rack has three shelves, so none fits: the answer is
    // "n/a", with a warning that gives the amount.
    fixed.bundles = {{"A", 1}, {"B", 2}};
    EXPECT_EQ(shelf.GetVarenr(), "n/a");

    Engine::SceneObject& orphan = world.CreateObject("Orphan");
    // The object has no KorvanProduct. The rule warns about that but still answers from the bundle
    // for one unit in the given finish.
    auto& alt = orphan.AddComponent<VarenrBundleFixedAlt>();
    alt.bundles = {{"GL1-81", 1, &Finish("81")}};
    EXPECT_EQ(alt.GetValue(Finishes({"81"})), "GL1-81");

    KorvanProduct& glass = PlaceOn(Place("pricing_rack"), "p1", "pricing_glass");
    glass.hMaterials = Finishes({"81"});
    EXPECT_EQ(glass.GetVarenr(), "GL1-81");
    // One glass fits by amount, but no bundle names finish 15, so this warning gives the material
    // as well.
    glass.hMaterials = Finishes({"15"});
    EXPECT_EQ(glass.GetVarenr(), "n/a");
    // ElementsAre wants exactly these warnings in this order, so an added or moved call above
    // changes the list.
    EXPECT_THAT(
        log.Warnings(),
        ElementsAre("Parent is null (Shelf_12)", "No varenr found for Shelf_12 with amount 3",
                    "Product is null", "No varenr found for Glass with amount 1 material 15"));
}

TEST_F(VarenrTest, StandardSetBuildsTheNumberFromTheBundleThatFits) {
    KorvanProduct& rack = Place("pricing_rack");
    KorvanProduct& board = PlaceOn(rack, "p1", "pricing_board");
    KorvanProduct& other = PlaceOn(rack, "p2", "pricing_board");
    // Passed to GetVarenr on each call, so the boards' own finishes stay as they were.
    const KorvanProduct::Materials oak = Finishes({"15"});
    const KorvanProduct::Materials white = Finishes({"81"});
    Testing::LogCapture log;

    // Two boards fit under the second bundle's amount of 3, which gives "32" + "15" + "0002".
    EXPECT_EQ(board.GetVarenr(&oak), "32150002") << "two boards take the second";
    EXPECT_EQ(other.GetVarenr(&oak), "n/a");
    world.DestroyImmediate(other.GetObject());
    // Alone again, the board takes the first bundle, with unique "0001".
    EXPECT_EQ(board.GetVarenr(&white), "39810001");
    const KorvanProduct::Materials odd5 = {&OddFinish(5)};
    // Unlike VarenrStandard, which gives no answer for price group 5, the set rule warns and uses
    // the prefix "39": "39" + "75" + "0001".
    EXPECT_EQ(board.GetVarenr(&odd5), "39750001");
    EXPECT_THAT(log.Warnings(), ElementsAre("Price group 5 not configured"));
}

}  // namespace
