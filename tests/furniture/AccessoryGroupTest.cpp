// Accessory groups: attaching replaces what holds the group's points (or shares a proxy with
// them) and re-grounds the target, detaching and erasing a part take the whole group off, each as
// one undo step; the applied state, the groups' share in FitsOn, and start-on groups on spawn.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PlacementScene.h"
#include "core/DraggableSnap.h"
#include "core/SnapPoint.h"
#include "furniture/AccessoryGroup.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "support/LogCapture.h"
#include "undo/RuntimeUndo.h"
#include "undo/SpawnCommand.h"

using namespace Furniture;

namespace {

using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::RuntimeUndo;
using StandardConfigurator::SnapPoint;

// The groups authored on group_cabinet, by index.
constexpr std::size_t kLegs = 0;          // legs on "legs", start on
constexpr std::size_t kPlinthShelf = 1;   // plinth on "plinth" and a shelf on "shelf"
constexpr std::size_t kPointless = 2;     // legs on "legs", and a shelf setter without a point
constexpr std::size_t kNotFurniture = 3;  // a bare module on "shelf", then legs on "legs"

// Counts sprite refreshes through a static hook and measures results from outside: which product
// holds a point, whether it is shown, and how high the cabinet stands above the wall's lower edge.
// Erased parts stay in the world as inactive objects, so a test may keep a part's pointer across
// erase, undo and redo.
class AccessoryGroupTest : public Testing::PlacementScene {
protected:
    AccessoryGroupTest() {
        // The hook is static and the lambda captures this fixture, so the destructor has to clear
        // it; otherwise a later refresh would count into a destroyed object.
        AccessoryGroup::updateSprites = [this] { ++refreshes; };
    }
    ~AccessoryGroupTest() override { AccessoryGroup::updateSprites = nullptr; }

    KorvanProduct& AddCabinet(float lift = 0.5f) {
        return AddOnWall("group_cabinet", {0, WallBottom() + lift});
    }
    // Neither lookup is checked, so the name must belong to a child of the product that carries a
    // snap point.
    static SnapPoint& PointOf(KorvanProduct& product, const std::string& name) {
        return *product.GetObject().Find(name)->GetComponent<SnapPoint>();
    }
    // The product on the cabinet's point of that name, or none.
    static KorvanProduct* On(KorvanProduct& cabinet, const std::string& pointName) {
        DraggableSnap* occupier = PointOf(cabinet, pointName).GetOccupier();
        return occupier != nullptr ? occupier->GetComponent<KorvanProduct>() : nullptr;
    }
    // Places a part through SetPoint directly, which records no undo step; tests can therefore
    // prepare a cabinet and still expect a history of exactly one after the attach.
    KorvanProduct& PutOn(KorvanProduct& cabinet, const std::string& templateName,
                         const std::string& pointName) {
        KorvanProduct& part = Add(templateName);
        EXPECT_TRUE(part.GetComponent<DraggableSnap>()->SetPoint(&PointOf(cabinet, pointName)));
        return part;
    }
    static KorvanDraggableSurfaceObject& DragOf(KorvanProduct& product) {
        return *product.GetComponent<KorvanDraggableSurfaceObject>();
    }
    // Measured at the lower edge of the footprint, not at the object's position, so 0 means the
    // cabinet touches the wall's lower edge.
    [[nodiscard]] float Lift(KorvanProduct& product) const {
        return product.surfaceCollider()->rect.yMin() - WallBottom();
    }
    // Accepts null as not shown, so the result of On can be passed straight in.
    [[nodiscard]] static bool Shown(KorvanProduct* product) {
        return product != nullptr && product->GetObject().IsActiveSelf();
    }

    int refreshes = 0;
};

TEST_F(AccessoryGroupTest, LegsReplaceAProxyNeighbourAndLiftTheProductUndoablyAsOneStep) {
    KorvanProduct& cabinet = AddCabinet();
    KorvanProduct& plinth = PutOn(cabinet, "group_plinth", "plinth");
    KorvanProduct& shelf = PutOn(cabinet, "placement_shelf", "shelf");
    // Settles the cabinet on its plinth first, so that the attach has to raise it from 0.05 to 0.1
    // and the undo has a known height to return to.
    DragOf(cabinet).CheckGrounded();
    ASSERT_NEAR(Lift(cabinet), 0.05f, 1e-4f) << "on the plinth";
    const AccessoryGroup& legs = cabinet.accessoryButtons[kLegs];
    ASSERT_FALSE(legs.IsApplied());

    legs.Attach();
    KorvanProduct* part = On(cabinet, "legs");
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(legs.IsApplied());
    EXPECT_EQ(part->sourceTemplate.Get(),
              furniture.FindTemplate("placement_legs")->GetComponent<Product>());
    ASSERT_TRUE(part->group.has_value());
    EXPECT_EQ(part->group->target(), &cabinet);
    EXPECT_FALSE(Shown(&plinth)) << "the plinth shares the legs' proxy";
    EXPECT_EQ(On(cabinet, "shelf"), &shelf) << "a point the group does not touch keeps its part";
    EXPECT_NEAR(Lift(cabinet), 0.1f, 1e-4f) << "on the legs";
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);

    // The single recorded step has to reverse everything at once: the height, the new legs and the
    // hidden plinth.
    RuntimeUndo::Undo();
    EXPECT_NEAR(Lift(cabinet), 0.05f, 1e-4f);
    EXPECT_FALSE(Shown(part));
    EXPECT_EQ(On(cabinet, "plinth"), &plinth);
    EXPECT_TRUE(Shown(&plinth));
    EXPECT_FALSE(legs.IsApplied());
    // The counter is never reset, so 2 is the total for the attach and the undo together.
    EXPECT_EQ(refreshes, 2) << "refreshed before and after the other changes";

    RuntimeUndo::Redo();
    EXPECT_NEAR(Lift(cabinet), 0.1f, 1e-4f);
    // Redo shows the same legs object again instead of creating another, so references to it stay
    // valid.
    EXPECT_EQ(On(cabinet, "legs"), part);
    EXPECT_FALSE(Shown(&plinth));
    EXPECT_TRUE(legs.IsApplied());
}

TEST_F(AccessoryGroupTest, ErasingOnePartTakesTheWholeGroupOffInOneStep) {
    KorvanProduct& cabinet = AddCabinet();
    DragOf(cabinet).alwaysGrounded = true;
    cabinet.accessoryButtons[kPlinthShelf].Attach();
    KorvanProduct* plinth = On(cabinet, "plinth");
    KorvanProduct* shelf = On(cabinet, "shelf");
    ASSERT_TRUE(Shown(plinth) && Shown(shelf));
    EXPECT_EQ(plinth->hMaterials.at(0).Get(), cabinet.hMaterials.at(0).Get())
        << "a part locked to its parent takes the target's finish";
    EXPECT_NEAR(Lift(cabinet), 0.05f, 1e-4f);

    // The shelf does not carry the cabinet, yet erasing it also removes the plinth and so changes
    // the height from 0.05 to the ground gap.
    shelf->Erase();
    EXPECT_FALSE(Shown(plinth));
    EXPECT_FALSE(Shown(shelf));
    EXPECT_FALSE(cabinet.accessoryButtons[kPlinthShelf].IsApplied());
    EXPECT_NEAR(Lift(cabinet), KorvanDraggableSurfaceObject::kGroundGap, 1e-4f)
        << "grounded without the plinth";
    // One step for the attach and one for the erase, although the erase took off two parts.
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 2u);

    RuntimeUndo::Undo();
    EXPECT_TRUE(Shown(plinth));
    EXPECT_TRUE(Shown(shelf));
    EXPECT_TRUE(cabinet.accessoryButtons[kPlinthShelf].IsApplied());
    EXPECT_NEAR(Lift(cabinet), 0.05f, 1e-4f);
}

TEST_F(AccessoryGroupTest, DetachPassesOverAPointAlreadyEmpty) {
    KorvanProduct& cabinet = AddCabinet();
    const AccessoryGroup& group = cabinet.accessoryButtons[kPlinthShelf];
    group.Attach();
    KorvanProduct* plinth = On(cabinet, "plinth");
    KorvanProduct* shelf = On(cabinet, "shelf");
    // Removes the shelf without going through its group, which leaves the group with one occupied
    // and one empty point.
    StandardConfigurator::SpawnCommand::Despawn(*shelf);
    ASSERT_EQ(On(cabinet, "shelf"), nullptr);
    // Created after the setup, so the check below concerns what the erase and its surroundings
    // log, not the attach.
    Testing::LogCapture log;

    plinth->Erase();
    EXPECT_FALSE(Shown(plinth));
    EXPECT_TRUE(log.Warnings().empty());
    RuntimeUndo::Undo();
    EXPECT_EQ(On(cabinet, "plinth"), plinth);
    EXPECT_EQ(On(cabinet, "shelf"), nullptr) << "undo brings back only what the step removed";
}

TEST_F(AccessoryGroupTest, APartDroppedAwayFromItsPointTakesTheGroupWithIt) {
    KorvanProduct& cabinet = AddCabinet();
    cabinet.accessoryButtons[kPlinthShelf].Attach();
    KorvanProduct* plinth = On(cabinet, "plinth");
    KorvanProduct* shelf = On(cabinet, "shelf");
    // As a failed drop leaves it: lifted off the point, still knowing it as its place.
    auto& snap = *shelf->GetComponent<DraggableSnap>();
    SnapPoint& start = PointOf(cabinet, "shelf");
    // The order matters: the point is vacated first, then the field is written directly, so the
    // shelf names the point as its own while the point has no occupier.
    snap.SetPoint(nullptr);
    snap.point = &start;

    shelf->Erase();
    EXPECT_FALSE(Shown(plinth));
    EXPECT_FALSE(Shown(shelf));
    RuntimeUndo::Undo();
    EXPECT_EQ(On(cabinet, "plinth"), plinth);
    // The shelf did not occupy the point when it was erased, but undo puts it back there and not
    // where it was left hanging.
    EXPECT_EQ(On(cabinet, "shelf"), shelf);
    EXPECT_TRUE(Shown(shelf));
}

TEST_F(AccessoryGroupTest, APartMovedOffItsGroupsPointsIsErasedOnItsOwn) {
    KorvanProduct& cabinet = AddCabinet();
    cabinet.accessoryButtons[kPlinthShelf].Attach();
    KorvanProduct* plinth = On(cabinet, "plinth");
    KorvanProduct* shelf = On(cabinet, "shelf");
    KorvanProduct& other = AddOnWall("placement_cabinet", {1.5f, WallBottom()});
    // The shelf still comes from the group's attach but now stands on another product's point,
    // which is what separates it from the plinth when it is erased.
    ASSERT_TRUE(shelf->GetComponent<DraggableSnap>()->SetPoint(&PointOf(other, "shelf_low")));

    shelf->Erase();
    EXPECT_FALSE(Shown(shelf));
    EXPECT_TRUE(Shown(plinth));
    EXPECT_EQ(On(cabinet, "plinth"), plinth);
}

TEST_F(AccessoryGroupTest, AppliedStateAndMembershipCountOnlySettersWithAPoint) {
    KorvanProduct& cabinet = AddCabinet();
    const AccessoryGroup& pointless = cabinet.accessoryButtons[kPointless];
    const auto* legsDrag = furniture.FindTemplate("placement_legs")->GetComponent<DraggableSnap>();
    const auto* shelfDrag =
        furniture.FindTemplate("placement_shelf")->GetComponent<DraggableSnap>();
    // Membership is asked with the template's drag component, so no instance has to exist.
    EXPECT_TRUE(pointless.IsPartOfGroup(legsDrag));
    EXPECT_FALSE(pointless.IsPartOfGroup(shelfDrag));
    EXPECT_EQ(pointless.GetProxies().size(), 1u);
    EXPECT_EQ(cabinet.accessoryButtons[kPlinthShelf].GetProxies().size(), 1u)
        << "the shelf point has no proxy";

    // A product of another template on the point does not count as the group.
    PutOn(cabinet, "group_plinth", "legs");
    // The point is occupied here, so occupancy alone is not enough: the occupier must come from
    // the setter's template.
    EXPECT_FALSE(pointless.IsApplied());

    const std::size_t before = Product::All().size();
    pointless.Attach();
    EXPECT_TRUE(pointless.IsApplied());
    // The replaced plinth is hidden, not destroyed, and is still counted; the new legs account for
    // the one extra product.
    EXPECT_EQ(Product::All().size(), before + 1) << "a setter without a point creates nothing";
    // This group was never attached. Its state is read from what stands on its points, so two
    // groups asking for the same part on the same point are applied together.
    EXPECT_TRUE(cabinet.accessoryButtons[kLegs].IsApplied()) << "the same parts on the same point";
}

TEST_F(AccessoryGroupTest, ASetterWhoseTemplateIsNoFurnitureWarnsAndTheOthersAreCreated) {
    KorvanProduct& cabinet = AddCabinet();
    Testing::LogCapture log;
    cabinet.accessoryButtons[kNotFurniture].Attach();
    EXPECT_THAT(log.Warnings(), ::testing::ElementsAre("Error"));
    EXPECT_EQ(On(cabinet, "shelf"), nullptr);
    // The bare module comes first in the group, so legs on the cabinet prove that the attach went
    // on after the failed setter.
    EXPECT_TRUE(Shown(On(cabinet, "legs")));
    EXPECT_EQ(RuntimeUndo::undoHistory.size(), 1u);
}

TEST_F(AccessoryGroupTest, AProductOfferedByAGroupFitsWithoutAnAllowingPoint) {
    KorvanProduct& cabinet = AddCabinet();
    auto& plinth = *furniture.FindTemplate("group_plinth")->GetComponent<Product>();
    // The question is put to the template, before any plinth has been placed.
    EXPECT_TRUE(plinth.FitsOn(cabinet)) << "no point allows it, its group offers it";

    KorvanProduct& other = AddOnWall("placement_cabinet", {1.5f, WallBottom()});
    EXPECT_FALSE(plinth.FitsOn(other)) << "offered by no group and allowed by no point";
}

TEST_F(AccessoryGroupTest, StartOnGroupsAttachOnTheFirstFrameOfASpawnedSetOnly) {
    for (const bool spawning : {true, false}) {
        SCOPED_TRACE(spawning ? "spawned from the menu" : "placed otherwise");
        // Clears what the previous round recorded, since the history size is compared per round.
        RuntimeUndo::ClearHistory(true, true);
        KorvanProduct& cabinet = AddCabinet();
        // Has to be set before the first frame, because that is when the start-on groups are
        // attached.
        DragOf(cabinet).spawning = spawning;
        Frame();
        EXPECT_EQ(Shown(On(cabinet, "legs")), spawning);
        EXPECT_EQ(cabinet.accessoryButtons[kLegs].IsApplied(), spawning);
        EXPECT_FALSE(cabinet.accessoryButtons[kPlinthShelf].IsApplied()) << "not marked start on";
        // Attaching a start-on group is itself an undoable step, while a cabinet placed otherwise
        // records nothing.
        EXPECT_EQ(RuntimeUndo::undoHistory.size(), spawning ? 1u : 0u);
        world.Destroy(cabinet.GetObject());
        Frame();
    }
}

}  // namespace
