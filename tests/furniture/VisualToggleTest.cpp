/*
 * Checks the switch between a product's variants, where the object of the chosen group is shown
 * and the others are hidden. A small desk template with three variants is loaded on top of the
 * scene's assets, and tests place copies of it. NextIndex and PreviousIndex wrap around, while
 * SetIndex takes a number as it is, even one that matches no group. Toggles with one group, no
 * group or a destroyed object are built by hand.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "furniture/FurnitureScene.h"
#include "furniture/VisualToggle.h"

using namespace Furniture;

using ::testing::ElementsAre;

namespace {

class VisualToggleTest : public ::testing::Test, public Testing::FurnitureScene {
protected:
    // Loads the desk before a test body can place it. A constructor cannot use the ASSERT macros,
    // so a failed load is recorded and the test goes on.
    VisualToggleTest() {
        const Engine::AssetLoadResult loaded = assets.LoadSources({{"desk.json", kDesk}});
        EXPECT_TRUE(loaded) << loaded.ToString();
    }

    // Which of the desk's variant objects are shown, in group order.
    [[nodiscard]] static std::vector<bool> Shown(const KorvanProduct& desk) {
        std::vector<bool> shown;
        // The names follow the order of the groups in kDesk, so position i of the result belongs
        // to index i. Change both together.
        for (const char* name : {"plain", "drawer", "hutch"})
            shown.push_back(desk.GetObject().Find(name)->IsActiveSelf());
        return shown;
    }

    // Only "plain" starts active, which agrees with index 0. The groups name their objects by
    // reference to the children below.
    static constexpr const char* kDesk = R"(
  { "$template": "variant_desk", "name": "Desk",
    "components": [ { "$type": "KorvanProduct", "key": { "key": "DESK", "fallback": "Desk" },
      "visualToggles": { "groups": [ { "sceneObject": "ref:plain" },
                                     { "sceneObject": "ref:drawer" },
                                     { "sceneObject": "ref:hutch" } ] } } ],
    "children": [ { "name": "plain" }, { "name": "drawer", "active": false },
                  { "name": "hutch", "active": false } ] })";
};

TEST_F(VisualToggleTest, StepsThroughTheVariantsOfThePlacedCopyWithWrapAround) {
    KorvanProduct& desk = Place("variant_desk");
    VisualToggle& toggle = desk.visualToggles;
    ASSERT_TRUE(toggle.HasOptions());

    toggle.NextIndex();
    EXPECT_EQ(toggle.index, 1);
    EXPECT_THAT(Shown(desk), ElementsAre(false, true, false));
    toggle.NextIndex();
    // Two steps from index 1: first to 2, then past the end to 0.
    toggle.NextIndex();
    EXPECT_EQ(toggle.index, 0) << "past the last comes the first";
    EXPECT_THAT(Shown(desk), ElementsAre(true, false, false));
    toggle.PreviousIndex();
    EXPECT_EQ(toggle.index, 2) << "before the first comes the last";
    EXPECT_THAT(Shown(desk), ElementsAre(false, false, true));

    // The toggle was stepped on the placed copy, so its groups must refer to the copy's children
    // and not to those of the template.
    EXPECT_THAT(Shown(TemplateProduct("variant_desk")), ElementsAre(true, false, false))
        << "the template's objects stay as authored";
}

TEST_F(VisualToggleTest, AnIndexOutsideTheVariantsHidesThemAll) {
    KorvanProduct& desk = Place("variant_desk");
    for (const int index : {3, -1, 42}) {
        // Shows one variant first. Without it, later rounds would start with everything hidden and
        // prove nothing.
        desk.visualToggles.SetIndex(1);
        desk.visualToggles.SetIndex(index);
        // The number is stored unchanged, neither clamped nor wrapped. 3 is the first index past
        // the three groups.
        EXPECT_EQ(desk.visualToggles.index, index);
        EXPECT_THAT(Shown(desk), ElementsAre(false, false, false)) << index;
    }
}

TEST_F(VisualToggleTest, OneOrNoVariantsAreNoOptions) {
    auto& single = world.CreateObject("single");
    VisualToggle one;
    one.groups.push_back({&single});
    EXPECT_FALSE(one.HasOptions());
    // With a single group there is nowhere to step to, so the index stays 0 and the object must
    // stay visible.
    one.NextIndex();
    EXPECT_EQ(one.index, 0);
    EXPECT_TRUE(single.IsActiveSelf());
    one.PreviousIndex();
    EXPECT_EQ(one.index, 0);

    VisualToggle none;
    EXPECT_FALSE(none.HasOptions());
    // No groups means no count to wrap around. Stepping either way leaves the index at 0.
    none.PreviousIndex();
    none.NextIndex();
    EXPECT_EQ(none.index, 0);
    EXPECT_FALSE(Place("furniture_shelf").visualToggles.HasOptions()) << "empty unless authored";

    // A group whose object is gone does nothing.
    VisualToggle gone;
    gone.groups.push_back({&world.CreateObject("gone")});
    // The group keeps its reference after the object is destroyed. That reference then tests as
    // empty, and SetIndex must cope with it.
    world.DestroyImmediate(*gone.groups[0].sceneObject);
    gone.SetIndex(0);
    EXPECT_FALSE(gone.groups[0].sceneObject);
}

}  // namespace
