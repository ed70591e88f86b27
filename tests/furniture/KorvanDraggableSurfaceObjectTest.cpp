// The furniture surface drag: grounding on legs, side-stepping overlaps, the undo records of a
// release, stacking onto allowed products, and the spawner that creates prepared sets.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PlacementScene.h"
#include "core/DraggableSnap.h"
#include "core/SnapPoint.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanProductSpawner.h"
#include "furniture/ProductSelection.h"
#include "furniture/StackableDraggable.h"
#include "support/LogCapture.h"
#include "undo/MultiCommand.h"
#include "undo/RuntimeUndo.h"
#include "undo/SpawnCommand.h"
#include "undo/SurfaceObjectMoveCommand.h"

using namespace Furniture;

namespace {

using StandardConfigurator::Direction;
using StandardConfigurator::DraggableSnap;
using StandardConfigurator::MultiCommand;
using StandardConfigurator::Product;
using StandardConfigurator::RuntimeUndo;
using StandardConfigurator::SnapPoint;
using StandardConfigurator::SurfaceCollider;
using StandardConfigurator::SurfaceObjectMoveCommand;

// Shared helpers for the tests below. In this scene a product's x is its centre and its y is its
// bottom edge: a cabinet placed 0.8 above the wall's lower edge and not pushed has a lift of
// exactly 0.8.
class KorvanDraggableSurfaceObjectTest : public Testing::PlacementScene {
protected:
    template <class T = KorvanDraggableSurfaceObject>
    static T& DragOf(KorvanProduct& product) {
        // Dereferenced unchecked, so the product must carry a T. Tests that need the stacking
        // behaviour ask for StackableDraggable on the box.
        return *product.GetComponent<T>();
    }
    static SurfaceCollider& FootprintOf(KorvanProduct& product) {
        return *product.surfaceCollider();
    }
    // Legs on the product's point named "legs".
    KorvanProduct& GiveLegs(KorvanProduct& product) {
        // The legs are a separate product joined through a snap point, so callers get them back to
        // click, destroy or check on their own. The product must have a child object named "legs"
        // with a SnapPoint.
        KorvanProduct& legs = Add("placement_legs");
        auto* point = product.GetObject().Find("legs")->GetComponent<SnapPoint>();
        EXPECT_TRUE(legs.GetComponent<DraggableSnap>()->SetPoint(point));
        return legs;
    }
    // The footprint's bottom edge above the wall's lower edge.
    [[nodiscard]] float Lift(KorvanProduct& product) {
        // Measured from the wall's edge, so expected values hold for any wall height; 0 means the
        // two bottom edges coincide.
        return FootprintOf(product).rect.yMin() - WallBottom();
    }
};

TEST_F(KorvanDraggableSurfaceObjectTest, GroundingFollowsTheLegsUnderTheProduct) {
    struct Case {
        const char* name;
        bool withLegs;
        bool alwaysGrounded;
        Direction push;
        float lift;
    };
    for (const Case c : {Case{"on legs", true, false, Direction::Down, 0.1f},
                         Case{"legs removed", false, false, Direction::None, 0.8f},
                         Case{"legs removed, grounded", false, true, Direction::Down, 0.01f}}) {
        SCOPED_TRACE(c.name);
        KorvanProduct& cabinet = AddOnWall("placement_cabinet", {0, WallBottom() + 0.8f});
        auto& drag = DragOf(cabinet);
        // Set before CheckGrounded, which picks the push direction from this flag and the legs.
        drag.alwaysGrounded = c.alwaysGrounded;
        if (c.withLegs)
            GiveLegs(cabinet);
        drag.CheckGrounded();
        EXPECT_EQ(drag.push, c.push);
        EXPECT_NEAR(Lift(cabinet), c.lift, 1e-4f);
        // The cases share one world, so each clears its cabinet and runs a frame before the next
        // one places another at the same spot.
        world.Destroy(cabinet.GetObject());
        Frame();
    }
}

// CheckGrounded is not called here: the flag must already be set once the product is on the wall.
// Other tests rely on both values, the cabinet hanging without legs and the box settling on the
// floor.
TEST_F(KorvanDraggableSurfaceObjectTest, AnAuthoredDownPushMeansAlwaysGrounded) {
    EXPECT_TRUE(DragOf(AddOnWall("placement_box", {0, 0})).alwaysGrounded);
    EXPECT_FALSE(DragOf(AddOnWall("placement_cabinet", {0, 0})).alwaysGrounded);
}

// Both products are 0.8 wide, so centres must be 0.8 apart, and the expected 0.81 adds a 0.01 gap.
// From -0.1 the left spot is 0.71 away and the right one 0.91, so left wins; from 0.1 it is the
// reverse.
TEST_F(KorvanDraggableSurfaceObjectTest, AnOverlappingProductMovesToTheNearerFreeSide) {
    // The bench (0.8 wide) lands on a cabinet at x = 0; free space is on both sides.
    struct Case {
        float start;
        float expected;
    };
    // At equal distance the right side wins.
    for (const Case c : {Case{-0.1f, -0.81f}, Case{0.0f, 0.81f}, Case{0.1f, 0.81f}}) {
        SCOPED_TRACE(c.start);
        KorvanProduct& cabinet = AddOnWall("placement_cabinet", {0, WallBottom()});
        KorvanProduct& bench = AddOnWall("placement_bench", {c.start, WallBottom()});
        // Opened after both products are placed, so the messages checked come from
        // MoveToValidPosition. Both candidates are logged, left first, whichever one is then
        // taken.
        Testing::LogCapture log;
        DragOf(bench).MoveToValidPosition();
        EXPECT_NEAR(FootprintOf(bench).localPos.x, c.expected, 1e-4f);
        EXPECT_THAT(log.Messages(), ::testing::ElementsAre("LeftPos at (-0.81, -1.20)",
                                                           "RightPos at (0.81, -1.20)"));
        world.Destroy(cabinet.GetObject());
        world.Destroy(bench.GetObject());
        Frame();
    }
}

// The row covers -1.6 to 1.6, which leaves 0.4 at each end for a bench 0.8 wide. With no candidate
// nothing is logged, and the position is compared exactly because the bench must not move at all.
TEST_F(KorvanDraggableSurfaceObjectTest, AProductWithNoFreeSideStaysWhereItWas) {
    // Wall edges at +-2 m: a 3.2 m row leaves no room for the bench on either side.
    AddOnWall("placement_cabinet", {-1.2f, WallBottom()});
    AddOnWall("placement_cabinet", {-0.4f, WallBottom()});
    AddOnWall("placement_cabinet", {0.4f, WallBottom()});
    AddOnWall("placement_cabinet", {1.2f, WallBottom()});
    KorvanProduct& bench = AddOnWall("placement_bench", {0.1f, WallBottom()});
    Testing::LogCapture log;
    DragOf(bench).MoveToValidPosition();
    EXPECT_EQ(FootprintOf(bench).localPos, glm::vec2(0.1f, WallBottom()));
    EXPECT_TRUE(log.Messages().empty());
}

// The steps build on one another: the history grows from empty to a move and then a creation, and
// the undos at the end take them back in reverse order.
TEST_F(KorvanDraggableSurfaceObjectTest, AReleaseRecordsAMoveOrTheCreatedSetAndNothingOtherwise) {
    KorvanProduct& cabinet = AddOnWall("placement_cabinet", {0, WallBottom()});
    auto& drag = DragOf(cabinet);
    const glm::vec2 start = FootprintOf(cabinet).localPos;

    // Pressed and released in place: nothing to undo.
    drag.OnPress(true);
    // Set by hand in place of pointer movement, so the release is handled as the end of a drag.
    // Here it ends where it began, which must still record nothing.
    drag.dragging = true;
    drag.OnPress(false);
    EXPECT_TRUE(RuntimeUndo::undoHistory.empty());

    drag.OnPress(true);
    drag.dragging = true;
    FootprintOf(cabinet).SetPosition(start + glm::vec2(0.5f, 0));
    drag.OnPress(false);
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);
    // The history holds base pointers; the cast gives null if another kind of command was
    // recorded.
    auto* move = dynamic_cast<SurfaceObjectMoveCommand*>(RuntimeUndo::undoHistory[0].get());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->from, start);
    EXPECT_EQ(move->to, start + glm::vec2(0.5f, 0));

    // An invalid drop (outside the wall) is reverted and not recorded.
    drag.OnPress(true);
    drag.dragging = true;
    // The wall ends at 2 m, so 5 m is well outside. The cabinet must return to where this press
    // began, 0.5 from the start, and not to its first position.
    FootprintOf(cabinet).SetPosition(start + glm::vec2(5, 0));
    drag.OnPress(false);
    EXPECT_EQ(RuntimeUndo::undoHistory.size(), 1u);
    EXPECT_EQ(FootprintOf(cabinet).localPos, start + glm::vec2(0.5f, 0));

    // A new product with its legs is one step.
    KorvanProduct& box = AddOnWall("placement_box", {1.5f, WallBottom()});
    KorvanProduct& legs = GiveLegs(box);
    auto& boxDrag = DragOf<StackableDraggable>(box);
    // A spawning product gets no press of its own here; the release alone has to record the
    // creation.
    boxDrag.spawning = true;
    boxDrag.dragging = true;
    boxDrag.OnPress(false);
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 2u);
    auto* created = dynamic_cast<MultiCommand*>(RuntimeUndo::undoHistory[1].get());
    ASSERT_NE(created, nullptr);
    // One command for the box and one for its legs, wrapped together so that a single undo takes
    // back both.
    EXPECT_EQ(created->commands.size(), 2u);
    RuntimeUndo::Undo();
    // Undoing a creation deactivates the objects instead of destroying them, so the references can
    // still be read.
    EXPECT_FALSE(box.GetObject().IsActiveSelf());
    EXPECT_FALSE(legs.GetObject().IsActiveSelf());
    RuntimeUndo::Undo();
    EXPECT_EQ(FootprintOf(cabinet).localPos, start);
}

class StackingTest : public KorvanDraggableSurfaceObjectTest {
protected:
    // The box over whatever stands at the wall's left, mid-drag.
    StackableDraggable& DragBoxOver(float x, bool dragging = true) {
        // Starting 1.0 up puts the box above every resting height expected here, so the downward
        // push has to bring it to a stop on the carrier.
        box = &AddOnWall("placement_box", {x, WallBottom() + 1.0f});
        auto& drag = DragOf<StackableDraggable>(*box);
        drag.OnDragStart();
        drag.dragging = dragging;
        drag.ForcePush(Direction::Down);
        return drag;
    }
    KorvanProduct* box = nullptr;
};

// The lift is 0.09 more than without legs (0.611), the same step as between a product standing on
// legs at 0.1 and one at 0.01.
TEST_F(StackingTest, ABoxOverAnAllowedCabinetRestsOnItsTopAboveItsLegs) {
    KorvanProduct& cabinet = AddOnWall("placement_cabinet", {0, WallBottom()});
    GiveLegs(cabinet);
    DragBoxOver(0);
    EXPECT_NEAR(Lift(*box), 0.701f, 1e-4f);
}

TEST_F(StackingTest, ABoxOverAnAllowedCabinetWithoutLegsRestsJustAboveIt) {
    AddOnWall("placement_cabinet", {0, WallBottom()});
    DragBoxOver(0);
    EXPECT_NEAR(Lift(*box), 0.611f, 1e-4f);
}

// With two carriers under the box the first listed decides, even if the other is higher: the low
// one first gives 0.411, the cabinet first 0.611. First here means both added earlier and further
// left.
TEST_F(StackingTest, OnlyAllowedCarriersAndOnlyTheFirstOneLiftTheBox) {
    // The box's own push keeps 0.01 to the lower edge.
    struct Case {
        const char* name;
        std::vector<const char*> below;
        bool boxHasLegs;
        bool dragging;
        float lift;
    };
    // Bound by reference to avoid copying the vector in each case; the braced list lives until the
    // loop ends.
    for (const Case& c :
         {Case{"not allowed", {"placement_bench"}, false, true, 0.01f},
          Case{"first of two", {"placement_low", "placement_cabinet"}, false, true, 0.411f},
          Case{"first of two, reversed",
               {"placement_cabinet", "placement_low"},
               false,
               true,
               0.611f},
          Case{"own legs", {"placement_cabinet"}, true, true, 0.01f},
          // As grounding pushes it.
          Case{"not dragged", {"placement_cabinet"}, false, false, 0.611f}}) {
        SCOPED_TRACE(c.name);
        std::vector<KorvanProduct*> placed;
        float x = -0.1f;
        for (const char* name : c.below) {
            placed.push_back(&AddOnWall(name, {x, WallBottom()}));
            x += 0.2f;
        }
        box = &AddOnWall("placement_box", {0, WallBottom() + 1.0f});
        // Attached before the drag starts. A box with legs ignores the carrier, and ForcePush
        // alone leaves it at 0.01; the 0.1 leg height appears only in the test that calls
        // CheckGrounded.
        if (c.boxHasLegs)
            placed.push_back(&GiveLegs(*box));
        auto& drag = DragOf<StackableDraggable>(*box);
        drag.OnDragStart();
        drag.dragging = c.dragging;
        drag.ForcePush(Direction::Down);
        EXPECT_EQ(drag.hasLegs, c.boxHasLegs);
        EXPECT_NEAR(Lift(*box), c.lift, 1e-4f);
        placed.push_back(box);
        for (KorvanProduct* product : placed)
            world.Destroy(product->GetObject());
        Frame();
    }
}

// The box is 0.4 wide. With its own legs it drops to the floor at 0.1, where it overlaps the
// cabinet, so it moves to the nearer side: 0.4 + 0.2 + 0.01 gives -0.61, which is 0.41 away
// against 0.81 for the right.
TEST_F(StackingTest, GroundingKeepsAStackedBoxOnItsCarrier) {
    // The box stands on the cabinet's top at x = -0.2, as a load, a copy or a base change
    // grounds it; one with legs of its own stands on them and steps aside instead.
    struct Case {
        const char* name;
        bool cabinetHasLegs;
        bool boxHasLegs;
        float lift;
        float x;
    };
    for (const Case c : {Case{"on a cabinet on legs", true, false, 0.701f, -0.2f},
                         Case{"on a cabinet without legs", false, false, 0.611f, -0.2f},
                         Case{"box on its own legs", false, true, 0.1f, -0.61f}}) {
        SCOPED_TRACE(c.name);
        KorvanProduct& cabinet = AddOnWall("placement_cabinet", {0, WallBottom()});
        if (c.cabinetHasLegs)
            GiveLegs(cabinet);
        const float top = c.cabinetHasLegs ? 0.701f : 0.611f;
        box = &AddOnWall("placement_box", {-0.2f, WallBottom() + top});
        if (c.boxHasLegs)
            GiveLegs(*box);
        auto& drag = DragOf<StackableDraggable>(*box);
        drag.CheckGrounded();
        EXPECT_EQ(drag.hasLegs, c.boxHasLegs);
        EXPECT_NEAR(Lift(*box), c.lift, 1e-4f);
        EXPECT_NEAR(FootprintOf(*box).localPos.x, c.x, 1e-4f);
        world.Destroy(cabinet.GetObject());
        world.Destroy(box->GetObject());
        Frame();
    }
}

// A furniture spawner whose reader hands out prepared products.
class KorvanProductSpawnerTest : public KorvanDraggableSurfaceObjectTest {
protected:
    KorvanProductSpawnerTest() {
        Engine::SceneObject& entry = world.CreateObject("entry");
        spawner = &entry.AddComponent<KorvanProductSpawner>();
        spawner->draggable = furniture.FindTemplate("placement_cabinet")
                                 ->GetComponent<StandardConfigurator::Draggable>();
    }
    // setReader is static and a test's lambda may capture its locals by reference, so it must be
    // cleared before the next test can spawn.
    ~KorvanProductSpawnerTest() override { KorvanProductSpawner::setReader = nullptr; }

    KorvanProductSpawner* spawner = nullptr;
};

// Follows one spawn through the reader, the grounding of the products and the handover of the
// press to the lead.
TEST_F(KorvanProductSpawnerTest, APreparedSetIsGroundedAndItsFirstProductTakesThePress) {
    KorvanProduct& lead = AddOnWall("placement_cabinet", {0, WallBottom() + 0.5f});
    KorvanProduct& legs = GiveLegs(lead);
    KorvanProduct& next = AddOnWall("placement_box", {1.0f, WallBottom() + 0.5f});
    KorvanProduct* readFor = nullptr;
    KorvanProductSpawner::setReader = [&](KorvanProduct& templateProduct,
                                          Engine::World&) -> std::optional<std::vector<Product*>> {
        readFor = &templateProduct;
        // The null in the middle checks that a gap is reported by index and skipped, while the
        // product after it is still grounded.
        return std::vector<Product*>{&lead, nullptr, &next};
    };
    Testing::LogCapture log;
    StandardConfigurator::Draggable* taken = spawner->Spawn();

    EXPECT_EQ(readFor, spawner->draggable->product());
    EXPECT_EQ(taken, lead.draggable());
    EXPECT_THAT(log.Warnings(), ::testing::ElementsAre("spawnedProducts[1] is null"));
    // Read from the offset and not from the lift, since the lead has already left its surface by
    // now.
    EXPECT_EQ(DragOf(lead).pushOffset, 0.1f) << "grounded on its legs";
    EXPECT_NEAR(Lift(next), 0.01f, 1e-4f) << "the box always stands on the floor";
    EXPECT_FALSE(FootprintOf(lead).surface) << "the lead leaves its surface until dragged";
    EXPECT_FALSE(lead.GetObject().IsActiveSelf());
    EXPECT_TRUE(DragOf(lead).spawning);
    ASSERT_EQ(clickManager->currentPressed.size(), 1u);
    EXPECT_EQ(clickManager->currentPressed[0].Get(), lead.draggable());
    // The legs keep their own active flag; only the lead's is switched off.
    EXPECT_TRUE(legs.GetObject().IsActiveSelf());
}

// An empty optional, as opposed to a list, tells the spawner to create the product from its
// template. The result still points back to that template and is marked as spawning.
TEST_F(KorvanProductSpawnerTest, WithoutAPreparedSetTheTemplateSpawnsAsOneProduct) {
    KorvanProductSpawner::setReader = [](KorvanProduct&, Engine::World&) {
        return std::optional<std::vector<Product*>>{};
    };
    StandardConfigurator::Draggable* taken = spawner->Spawn();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->product()->sourceTemplate.Get(), spawner->draggable->product());
    EXPECT_TRUE(taken->spawning);
}

// Registered for exactly as long as it lives, so it receives the clicks of one test. Copying is
// deleted because a copy would skip Register yet still call Unregister on destruction.
class RecordingSelection : public ProductSelection {
public:
    RecordingSelection() { Register(this); }
    ~RecordingSelection() override { Unregister(this); }
    RecordingSelection(const RecordingSelection&) = delete;
    RecordingSelection& operator=(const RecordingSelection&) = delete;
    void OnClickProduct(KorvanProduct& product) override { opened.push_back(&product); }
    std::vector<KorvanProduct*> opened;
};

// Three clicks give two entries: the legs open themselves, then pass their click to the cabinet
// they are attached to. The cabinet's own click is set to forward but it stands on nothing, so it
// opens nothing.
TEST_F(KorvanDraggableSurfaceObjectTest, AClickOpensTheProductOrForwardsItToItsSupport) {
    RecordingSelection inspector;
    KorvanProduct& cabinet = AddOnWall("placement_cabinet", {0, WallBottom()});
    KorvanProduct& legs = GiveLegs(cabinet);
    legs.OnClick();
    legs.forwardClickToParent = true;
    legs.OnClick();
    cabinet.forwardClickToParent = true;
    cabinet.OnClick();
    EXPECT_THAT(inspector.opened, ::testing::ElementsAre(&legs, &cabinet));
}

}  // namespace
