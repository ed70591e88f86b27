// The accessory selector: the plinth category first, and the hinge-side marks.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "support/LogCapture.h"
#include "ui/AccessorySelector.h"
#include "ui/InspectorScene.h"

using namespace Furniture;
using namespace Ui;

namespace {

// Checks the reordering on plain strings, without a scene. The first match moves to the front,
// further matches vanish and the rest keep their order: A, CAT_PLINTHS, B, CAT_PLINTHS becomes
// CAT_PLINTHS, A, B.
TEST(AccessorySelectorOrderTest, TheFirstMatchComesFirstAndLaterMatchesAreDropped) {
    using Keys = std::vector<std::string>;
    struct Case {
        Keys categories, expected;
    };
    // In turn: a match given twice, a match already in front, no match, and an empty list. The
    // last two must come back unchanged.
    const Case cases[] = {
        {{"A", "CAT_PLINTHS", "B", "CAT_PLINTHS"}, {"CAT_PLINTHS", "A", "B"}},
        {{"CAT_PLINTHS", "A"}, {"CAT_PLINTHS", "A"}},
        {{"A", "B"}, {"A", "B"}},
        {{}, {}},
    };
    const auto isPlinths = [](const std::string& key) { return key == "CAT_PLINTHS"; };
    for (const Case& c : cases)
        EXPECT_EQ(AccessorySelector::MoveItemToFront<std::string>(c.categories, isPlinths),
                  c.expected);
}

class AccessorySelectorTest : public ::testing::Test, public Testing::InspectorScene {};

TEST_F(AccessorySelectorTest, HingeButtonsMarkTheCurrentSideAndFlipIt) {
    Engine::SceneObject& object = world.CreateObject("Accessories");
    // Inactive until both buttons are set, so that whatever runs on activation finds them.
    object.SetActive(false);
    auto& selector = object.AddComponent<AccessorySelector>();
    const auto hingeButton = [this, &object](const char* name) {
        Engine::SceneObject& entry = world.CreateObject(name, &object);
        // The sprite is added before the MaterialButton, whose sprite member the test reads below
        // but never sets itself.
        entry.AddComponent<Engine::Sprite>();
        entry.AddComponent<Engine::Button>();
        auto& button = entry.AddComponent<MaterialButton>();
        button.isTemplate = false;
        return &button;
    };
    selector.hingeLeftBtn = hingeButton("left");
    selector.hingeRightBtn = hingeButton("right");
    object.SetActive(true);
    KorvanProduct& cabinet = Cabinet();
    selector.Setup(cabinet, 0);
    // Joins both marks as left|right, so one comparison shows that one side is marked and the
    // other is not.
    const auto marks = [&selector] {
        return selector.hingeLeftBtn->sprite->spriteName + "|" +
               selector.hingeRightBtn->sprite->spriteName;
    };
    EXPECT_EQ(marks(), "Underline2px|");
    selector.OnClickHingeRight();
    // The hinge side is changed by mirroring the cabinet, which shows as a negative x scale.
    EXPECT_LT(cabinet.GetTransform().localScale.x, 0);
    EXPECT_EQ(marks(), "|Underline2px");
    selector.OnClickHingeRight();
    // Counts both clicks: the first made the one step, the second added none.
    EXPECT_EQ(StandardConfigurator::RuntimeUndo::undoHistory.size(), 1u)
        << "the side it is on already: no step";
    StandardConfigurator::RuntimeUndo::Undo();
    EXPECT_GT(cabinet.GetTransform().localScale.x, 0);
    EXPECT_EQ(marks(), "Underline2px|") << "undo refreshes the marks";
}

// Two stages share one log: first no selector exists at all, then there is one that never had
// Setup() called. The two messages differ, so the second check cannot be met by the first warning.
TEST_F(AccessorySelectorTest, RefreshWithoutASelectorOrProductWarns) {
    Testing::LogCapture log;
    AccessorySelector::UpdateSprites();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "AccessorySelector instance is null"));
    world.CreateObject("Accessories").AddComponent<AccessorySelector>();
    AccessorySelector::UpdateSprites();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "AccessorySelector product is null"));
}

}  // namespace
