/*
 * Exercises the 32-by-32 layer collision table through the masks it yields, and the settings
 * object that fills it by layer name. The fixture prepares one valid settings object; tests either
 * write to the table directly or hand settings to ApplySettings, then read masks back. A mask has
 * bit n set when the layer collides with layer n, so a single ignored partner shows up as
 * ~LayerBit(n). Rejected input must leave the earlier masks as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsSettings.h"
#include "support/LogCapture.h"

namespace {

using Engine::kAllLayers;
using Engine::LayerBit;
using Engine::PhysicsSettings;
using ::testing::ElementsAre;

class LayerCollisionTest : public Testing::PhysicsTest {
protected:
    LayerCollisionTest() {
        settings.id = "project/physics";
        // The position in the list is the layer number: "Products" is 2, "Walls" 3 and "Ghost" 4,
        // while layer 1 stays unnamed. The expected masks and error texts below depend on these
        // positions.
        settings.layerNames = {"Default", "", "Products", "Walls", "Ghost"};
        // "Ghost" paired with itself clears one bit in its own mask; the other pair clears one bit
        // in each of two masks.
        settings.ignoredCollisions = {{"Products", "Walls"}, {"Ghost", "Ghost"}};
    }

    PhysicsSettings settings;
};

TEST_F(LayerCollisionTest, EveryPairCollidesByDefaultAndSettingAPairSetsBothWays) {
    Engine::LayerCollisionTable& table = physics.GetLayerCollisionTable();
    for (int layer = 0; layer < Engine::kLayerCount; ++layer) {
        EXPECT_EQ(physics.GetLayerCollisionMask(layer), kAllLayers) << layer;
    }
    table.SetCollision(3, 7, false);
    EXPECT_FALSE(table.Collides(7, 3));
    EXPECT_EQ(physics.GetLayerCollisionMask(3), ~LayerBit(7));
    EXPECT_EQ(physics.GetLayerCollisionMask(7), ~LayerBit(3));
    EXPECT_EQ(physics.GetLayerCollisionMask(31), kAllLayers);
    table.SetCollision(7, 3, true);
    EXPECT_EQ(physics.GetLayerCollisionMask(3), kAllLayers);
}

TEST_F(LayerCollisionTest, SettingsReplaceTheTableByLayerName) {
    // This pair is absent from the settings, so a full mask for layer 0 afterwards proves that
    // applying replaces the table instead of merging into it.
    physics.GetLayerCollisionTable().SetCollision(0, 1, false);
    ASSERT_TRUE(physics.ApplySettings(settings));
    EXPECT_EQ(physics.GetLayerCollisionMask(0), kAllLayers);
    EXPECT_EQ(physics.GetLayerCollisionMask(2), ~LayerBit(3));
    EXPECT_EQ(physics.GetLayerCollisionMask(3), ~LayerBit(2));
    EXPECT_EQ(physics.GetLayerCollisionMask(4), ~LayerBit(4));
    EXPECT_EQ(settings.FindLayer("Walls"), 3);
    // Entry 1 is an empty string, yet looking it up gives -1: an unnamed layer cannot be found by
    // name.
    EXPECT_EQ(settings.FindLayer(""), -1);
    EXPECT_EQ(settings.FindLayer("walls"), -1);
}

TEST_F(LayerCollisionTest, BadSettingsNameTheAssetAndFieldAndLeaveTheTableAlone) {
    struct Case {
        const char* name;
        void (*spoil)(PhysicsSettings&);
        const char* error;
    } const cases[] = {
        {"unknown second layer",
         [](PhysicsSettings& s) {
             // The fixture already holds two pairs, so the appended one is reported as index 2.
             s.ignoredCollisions.push_back({"Walls", "Wals"});
         },
         "PhysicsSettings \"project/physics\": ignoredCollisions[2].layerB: no layer is named "
         "\"Wals\" in layerNames"},
        {"unnamed first layer",
         [](PhysicsSettings& s) {
             s.ignoredCollisions.insert(s.ignoredCollisions.begin(), {"", "Walls"});
         },
         "PhysicsSettings \"project/physics\": ignoredCollisions[0].layerA: no layer is named "
         "\"\" in layerNames"},
        {"duplicate name", [](PhysicsSettings& s) { s.layerNames.push_back("Walls"); },
         "PhysicsSettings \"project/physics\": layerNames[5]: \"Walls\" is already the name of "
         "layer 3"},
        {"too many layers", [](PhysicsSettings& s) { s.layerNames.resize(33); },
         "PhysicsSettings \"project/physics\": layerNames has 33 entries; there are only 32 "
         "layers (0..31)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a table with just the 5/6 pair cleared. The settings never mention
        // that pair, so its survival shows that the table was not touched.
        physics.GetLayerCollisionTable().Reset();
        physics.GetLayerCollisionTable().SetCollision(5, 6, false);
        PhysicsSettings spoiled;
        spoiled.id = settings.id;
        spoiled.layerNames = settings.layerNames;
        spoiled.ignoredCollisions = settings.ignoredCollisions;
        c.spoil(spoiled);
        const Engine::PhysicsSettingsResult result = physics.ApplySettings(spoiled);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(physics.GetLayerCollisionMask(5), ~LayerBit(6));
        // The valid Products/Walls pair comes before the bad one in the first case; a full mask
        // here rules out a half-applied list.
        EXPECT_EQ(physics.GetLayerCollisionMask(2), kAllLayers);
    }
}

TEST_F(LayerCollisionTest, LayersOutsideTheTableAreReported) {
    Testing::LogCapture log;
    Engine::LayerCollisionTable& table = physics.GetLayerCollisionTable();
    table.SetCollision(32, 0, false);
    EXPECT_FALSE(table.Collides(0, -1));
    EXPECT_EQ(physics.GetLayerCollisionMask(40), 0u);
    // Layer 0 keeps its full mask, so the write with layer 32 did not change the valid side of the
    // pair either.
    EXPECT_EQ(physics.GetLayerCollisionMask(0), kAllLayers);
    EXPECT_THAT(log.Errors(),
                ElementsAre("LayerCollisionTable::SetCollision(): layer 32 is outside 0..31",
                            "LayerCollisionTable::Collides(): layer -1 is outside 0..31",
                            "LayerCollisionTable::GetCollisionMask(): layer 40 is outside 0..31"));
}

}  // namespace
