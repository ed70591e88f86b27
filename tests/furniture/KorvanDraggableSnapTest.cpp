// Furniture snap points and the furniture snap drag: required points, hinge mirroring, locks,
// and what each kind of drop leaves behind and in the undo history.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PlacementScene.h"
#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "furniture/HingeBlocker.h"
#include "furniture/KorvanDraggableSnap.h"
#include "furniture/KorvanMaterial.h"
#include "furniture/KorvanSnapPoint.h"
#include "platform/physics/BoxCollider.h"
#include "server/Extensions.h"
#include "undo/MultiCommand.h"
#include "undo/RuntimeUndo.h"
#include "undo/SetSnapCommand.h"
#include "undo/SpawnCommand.h"

using namespace Dvar;
using namespace Furniture;

namespace {

using StandardConfigurator::Draggable;
using StandardConfigurator::MultiCommand;
using StandardConfigurator::RuntimeUndo;
using StandardConfigurator::SetSnapCommand;
using StandardConfigurator::SnapPoint;
using StandardConfigurator::SpawnCommand;

// Works on one cabinet that stands on the wall throughout a test. Modules reach its points in two
// ways: Attach sets the point directly, as preparation, while Spawn and DragTo go through the
// pointer and so exercise hovering, dropping and recording. Tests that loop over cases destroy
// their module at the end of a round to free the point for the next one.
class KorvanDraggableSnapTest : public Testing::PlacementScene {
protected:
    // The frame lets the cabinet and its points start up before a test asks for their state.
    KorvanDraggableSnapTest() : cabinet(AddOnWall("placement_cabinet", {0, WallBottom()})) {
        Frame();
    }

    // The name must exist on the product and carry a furniture snap point, as neither lookup is
    // checked.
    static KorvanSnapPoint& PointOf(KorvanProduct& product, const std::string& name) {
        return *product.GetObject().Find(name)->GetComponent<KorvanSnapPoint>();
    }
    static KorvanDraggableSnap& DragOf(KorvanProduct& product) {
        return *product.GetComponent<KorvanDraggableSnap>();
    }
    // A module on `point` of `owner`, placed as a loaded scene would place it.
    KorvanDraggableSnap& Attach(const std::string& templateName, KorvanProduct& owner,
                                const std::string& point) {
        KorvanDraggableSnap& module = DragOf(Add(templateName));
        // Setting the point directly leaves the undo history untouched, so tests that count steps
        // see just the drag that follows.
        EXPECT_TRUE(module.SetPoint(&PointOf(owner, point)));
        // Points update what depends on occupancy, such as a hidden handle or its rail, during a
        // frame; without it the checks after an attach would read the old state.
        Frame();
        return module;
    }
    // A module as the product menu creates it: hidden until the drag finds it a place.
    KorvanDraggableSnap& Spawn(const std::string& templateName) {
        KorvanProduct& product = Add(templateName);
        product.GetObject().SetActive(false);
        KorvanDraggableSnap& module = DragOf(product);
        // This flag separates a new module from an existing one at the drop: a new one is recorded
        // as a spawn or discarded, an existing one is recorded as a move or an erase.
        module.spawning = true;
        return module;
    }
    // Drags `module` from a hand-over press to `pixel` and releases it there.
    void DragTo(KorvanDraggableSnap& module, glm::vec2 pixel) {
        // The press is handed to the module instead of being aimed at it, so the same helper
        // serves a spawned module that is still hidden.
        HandPressTo(module);
        MoveTo(pixel);
        Release();
    }
    [[nodiscard]] glm::vec2 ScreenOfPoint(KorvanProduct& owner, const std::string& point) const {
        return ScreenOfObject(PointOf(owner, point));
    }

    KorvanProduct& cabinet;
};

TEST_F(KorvanDraggableSnapTest, APointRequiringOthersIsUsableOnceAnyOfThemIsOccupied) {
    KorvanSnapPoint& handle = PointOf(cabinet, "handle");
    EXPECT_TRUE(handle.IsBlocked());
    EXPECT_TRUE(handle.Hidden());
    // The doors are tried one at a time, which shows that either is enough and that both are not
    // needed.
    for (const char* door : {"door_left", "door_right"}) {
        SCOPED_TRACE(door);
        KorvanDraggableSnap& module = Attach("placement_door", cabinet, door);
        EXPECT_FALSE(handle.IsBlocked());
        EXPECT_FALSE(handle.Hidden());
        world.Destroy(module.GetObject());
        // Gives the destroyed door time to go and the handle time to notice, so the second door
        // again starts from a hidden handle.
        Frames(2);
        EXPECT_TRUE(handle.Hidden());
    }
}

TEST_F(KorvanDraggableSnapTest, ThePartShownWhileOccupiedFollowsTheOccupier) {
    Engine::SceneObject& rail = *cabinet.GetObject().Find("handle/rail");
    // The door makes the handle usable, and it also shows that occupying a neighbouring point does
    // not bring up the handle's rail.
    Attach("placement_door", cabinet, "door_left");
    EXPECT_FALSE(rail.IsActiveSelf());
    KorvanDraggableSnap& shelf = Attach("placement_shelf", cabinet, "handle");
    EXPECT_TRUE(rail.IsActiveSelf());
    shelf.SetPoint(nullptr);
    Frame();
    EXPECT_FALSE(rail.IsActiveSelf());
}

TEST_F(KorvanDraggableSnapTest, ANewModuleTakesTheHandednessOfItsPointAndIsRecordedWithItsSet) {
    struct Case {
        const char* point;
        bool mirrored;
    };
    for (const Case c : {Case{"door_left", true}, Case{"door_right", false}}) {
        SCOPED_TRACE(c.point);
        // Each case expects exactly one step, so the steps of the previous case have to go first.
        RuntimeUndo::ClearHistory(true, true);
        KorvanDraggableSnap& door = Spawn("placement_door");
        DragTo(door, ScreenOfPoint(cabinet, c.point));

        KorvanSnapPoint& target = PointOf(cabinet, c.point);
        ASSERT_EQ(door.point.Get(), &target);
        EXPECT_EQ(target.GetOccupier(), &door);
        // Mirroring is a negative x scale, so the sign alone tells the handedness.
        EXPECT_EQ(door.GetTransform().localScale.x < 0, c.mirrored);
        ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);
        auto* step = dynamic_cast<MultiCommand*>(RuntimeUndo::undoHistory.back().get());
        ASSERT_NE(step, nullptr);
        // The spawn is the whole step: taking the point is part of it and adds no separate snap
        // command, yet undo and redo below also free and refill the point.
        ASSERT_EQ(step->commands.size(), 1u);
        EXPECT_NE(dynamic_cast<SpawnCommand*>(step->commands[0].get()), nullptr);

        RuntimeUndo::Undo();
        EXPECT_FALSE(door.GetObject().IsActiveSelf());
        EXPECT_FALSE(target.occupied());
        RuntimeUndo::Redo();
        EXPECT_EQ(target.GetOccupier(), &door);
        // Needed before the next case as well as for tidiness: a door left on the left point would
        // have its hinge at the cabinet's middle and cause the right door to be mirrored too.
        world.Destroy(door.GetObject());
        Frame();
    }
}

TEST_F(KorvanDraggableSnapTest, ADoorWhoseHingeMeetsItsNeighboursIsMirroredAndKeepsItOnDrop) {
    // The door on the mirrored left point has its hinge at the cabinet's middle, where an
    // unmirrored right door would put its own.
    Attach("placement_door", cabinet, "door_left");
    KorvanDraggableSnap& door = Spawn("placement_door");
    // The drag is spelled out instead of using DragTo, because the hovered point and the mirroring
    // have to be checked before the release.
    HandPressTo(door);
    MoveTo(ScreenOfPoint(cabinet, "door_right"));
    EXPECT_EQ(door.hoveredPoint.Get(), &PointOf(cabinet, "door_right"));
    // With a free neighbour the door on this point is not mirrored, so the negative scale comes
    // from the hinge clash alone.
    EXPECT_LT(door.GetTransform().localScale.x, 0);
    Release();
    EXPECT_EQ(door.point.Get(), &PointOf(cabinet, "door_right"));
    EXPECT_LT(door.GetTransform().localScale.x, 0) << "the drop keeps the hinge mirror";
}

TEST_F(KorvanDraggableSnapTest, ADoorClashingOnBothSidesIsOfferedNoPointAndDiscarded) {
    Attach("placement_door", cabinet, "door_left");
    // Where the hinge of a mirrored door on the right point would lie: 0.19 to the right of the
    // point.
    const glm::vec3 mirroredHinge =
        PointOf(cabinet, "door_right").GetTransform().GetPosition() + glm::vec3(0.19f, 0, 0);
    Engine::SceneObject& fixed = world.CreateObject("fixed hinge");
    // At 0.03 from the mirrored hinge this blocker is inside the 0.05 limit, while the left door's
    // hinge rules out the unmirrored door. Neither handedness is left.
    fixed.transform.SetLocalPosition(mirroredHinge + glm::vec3(0.03f, 0, 0));
    fixed.AddComponent<HingeBlocker>();

    KorvanDraggableSnap& door = Spawn("placement_door");
    // Held as a reference that turns empty when the product is destroyed, so it can still be
    // tested after the drop.
    Engine::Ref<KorvanProduct> product(dynamic_cast<KorvanProduct*>(door.product()));
    HandPressTo(door);
    MoveTo(ScreenOfPoint(cabinet, "door_right"));
    EXPECT_EQ(door.hoveredPoint.Get(), nullptr);
    Release();
    Frame();
    EXPECT_FALSE(product);
    EXPECT_TRUE(RuntimeUndo::undoHistory.empty());
    // A hinge clash on both sides counts as finding no place, not as a blocked position, so the
    // user is shown no message.
    EXPECT_TRUE(popup.shown.empty());
}

TEST_F(KorvanDraggableSnapTest, HingePointsAreFreeOutsideFiveCentimetres) {
    Engine::SceneObject& a = world.CreateObject("a");
    HingeBlocker& first = a.AddComponent<HingeBlocker>();
    Engine::SceneObject& b = world.CreateObject("b");
    b.transform.SetLocalPosition({0.049f, 0, 0});
    b.AddComponent<HingeBlocker>();
    EXPECT_FALSE(first.IsPointAvailable());
    // The tested point is 0.041 from b and 0.09 from a, so b alone makes it unavailable.
    EXPECT_FALSE(HingeBlocker::IsPointAvailable({0.09f, 0, 0}));
    b.transform.SetLocalPosition({0.051f, 0, 0});
    // The distance is now 0.051. The component's own hinge lies at distance zero from itself, so
    // the member version has to leave itself out.
    EXPECT_TRUE(first.IsPointAvailable());
    b.SetActive(false);
    // The point is 0.06 from a, which is free, and 0.009 from b, which would block it if it were
    // still active.
    EXPECT_TRUE(HingeBlocker::IsPointAvailable({0.06f, 0, 0})) << "only enabled hinges count";
}

TEST_F(KorvanDraggableSnapTest, AModuleLockedToItsParentIsOfferedOnlyThatParentsPoints) {
    KorvanProduct& other = AddOnWall("placement_cabinet", {1.2f, WallBottom()});
    Frame();
    struct Case {
        bool lockToParentProduct;
        KorvanProduct* expectedOwner;
    };
    // Both cases release the shelf at the same place over the other cabinet; the lock alone
    // decides whose upper point it ends on.
    for (const Case c : {Case{true, &cabinet}, Case{false, &other}}) {
        SCOPED_TRACE(c.lockToParentProduct);
        RuntimeUndo::ClearHistory(true, true);
        KorvanDraggableSnap& shelf = Attach("placement_shelf", cabinet, "shelf_low");
        dynamic_cast<KorvanProduct*>(shelf.product())->lockToParentProduct = c.lockToParentProduct;
        DragTo(shelf, ScreenOfPoint(other, "shelf_high"));

        ASSERT_NE(shelf.point.Get(), nullptr);
        EXPECT_EQ(shelf.point->product.Get(), c.expectedOwner);
        // The locked shelf does not fall back to where it started. It lands on its own cabinet's
        // upper point although the pointer is at the neighbour's.
        EXPECT_EQ(shelf.point.Get(), &PointOf(*c.expectedOwner, "shelf_high"));
        ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);
        auto* move = dynamic_cast<SetSnapCommand*>(RuntimeUndo::undoHistory.back().get());
        ASSERT_NE(move, nullptr);
        // The command has to remember the point held before the drag, since undo returns the shelf
        // there.
        EXPECT_EQ(move->from.Get(), &PointOf(cabinet, "shelf_low"));
        RuntimeUndo::Undo();
        EXPECT_EQ(shelf.point.Get(), &PointOf(cabinet, "shelf_low"));
        EXPECT_EQ(PointOf(cabinet, "shelf_low").GetOccupier(), &shelf);
        world.Destroy(shelf.GetObject());
        Frame();
    }
}

TEST_F(KorvanDraggableSnapTest, ALockedModulePassesTheDragToItsParent) {
    KorvanDraggableSnap& door = Attach("placement_door", cabinet, "door_right");
    door.locked = true;
    const glm::vec2 start = cabinet.surfaceCollider()->localPos;
    const glm::vec2 pressed = ScreenOfObject(door);
    // Unlike DragTo, this presses on the door's own pixel, so the pointer finds the locked door
    // first and the drag has to be passed on from there.
    PressAt(pressed);
    MoveTo(pressed + glm::vec2(40, 0));
    MoveTo(pressed + glm::vec2(120, 0));
    EXPECT_EQ(Draggable::current.Get(), cabinet.draggable());
    // A loose bound: it proves that the cabinet followed the pointer without depending on how many
    // metres 120 pixels cover.
    EXPECT_GT(cabinet.surfaceCollider()->localPos.x, start.x + 0.1f);
    Release();

    EXPECT_EQ(door.point.Get(), &PointOf(cabinet, "door_right"));
    EXPECT_EQ(PointOf(cabinet, "door_right").GetOccupier(), &door);
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u) << "the parent's move, nothing of the door";
    RuntimeUndo::Undo();
    // Compared exactly, as undo puts back the stored position and does not compute a new one.
    EXPECT_EQ(cabinet.surfaceCollider()->localPos, start);
}

TEST_F(KorvanDraggableSnapTest, ModulesDroppedWhereNothingFitsAreRemovedAndBlockedOnesReported) {
    DVarContainer texts;
    texts.data = Ostrum::ServerUtilities::Extensions::ReadRecord<DVarData>(
        R"json({"success":true,"variables":[
            {"key":"BLOCKED_POSITION_TITLE","value":"Blocked","type":0},
            {"key":"BLOCKED_POSITION","value":"[b]#[/b] cannot stand there (#)","type":0},
            {"key":"BLOCKED_POSITION_OK","value":"OK","type":0}]})json",
        "test");
    // The container is a local of this test and is handed over by address, so it is taken out
    // again at the end.
    DVar::SetContainer(&texts);
    // An obstruction in front of the right door point, which now tests for one.
    PointOf(cabinet, "door_right").collisionCheck = true;
    Engine::SceneObject& obstacle = world.CreateObject("obstacle");
    obstacle.transform.SetLocalPosition(
        PointOf(cabinet, "door_right").GetTransform().GetPosition());
    // A cube of 0.1 centred on the right point, which makes that point fail its collision test
    // while the left one stays usable.
    obstacle.AddComponent<Engine::BoxCollider>().size = {0.1f, 0.1f, 0.1f};
    // Beyond the 100 pixels within which a point is offered, but tested first.
    const glm::vec2 pastObstruction = ScreenOfPoint(cabinet, "door_right") + glm::vec2(150, 0);
    // Far to the left of both door points, so no point is offered and none is found obstructed.
    const glm::vec2 farAway = ScreenOfPoint(cabinet, "door_left") + glm::vec2(-400, 0);

    struct Case {
        const char* name;
        bool existing;
        glm::vec2 pointer;
        bool reported;
    };
    for (const Case c : {Case{"existing, blocked", true, pastObstruction, true},
                         Case{"existing, nowhere", true, farAway, false},
                         Case{"new, blocked", false, pastObstruction, true},
                         Case{"new, nowhere", false, farAway, false}}) {
        SCOPED_TRACE(c.name);
        RuntimeUndo::ClearHistory(true, true);
        popup.shown.clear();
        KorvanDraggableSnap& door =
            c.existing ? Attach("placement_door", cabinet, "door_left") : Spawn("placement_door");
        // Tells after the drop whether the module was destroyed or merely hidden; a plain pointer
        // could not.
        Engine::Ref<KorvanDraggableSnap> alive(&door);
        int ends = 0;
        // The event is static and the listener refers to the counter of this round, so it is
        // removed before the round ends.
        const int end =
            KorvanDraggableSnap::onDragEnd.AddListener([&](KorvanDraggableSnap&) { ++ends; });
        DragTo(door, c.pointer);
        KorvanDraggableSnap::onDragEnd.RemoveListener(end);
        // Lets the destruction of a discarded module take effect before the reference is tested.
        Frame();

        EXPECT_EQ(ends, c.existing ? 1 : 0) << "only a new module's drag ends unannounced";
        ASSERT_EQ(popup.shown.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(popup.shown[0].title, "Blocked");
            // Both # marks in the text are replaced by the product's name, the one inside the bold
            // tags as well as the one in brackets.
            EXPECT_EQ(popup.shown[0].text, "[b]Glass door[/b] cannot stand there (Glass door)");
            EXPECT_EQ(popup.shown[0].ok, "OK");
        }
        if (!c.existing) {
            EXPECT_FALSE(alive) << "a new module is discarded";
            EXPECT_TRUE(RuntimeUndo::undoHistory.empty());
            // The discarded door is already gone, so there is nothing to undo or to destroy.
            continue;
        }
        ASSERT_TRUE(alive) << "an existing module is erased, not destroyed";
        EXPECT_FALSE(door.GetObject().IsActiveSelf());
        EXPECT_FALSE(PointOf(cabinet, "door_left").occupied());
        ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);
        RuntimeUndo::Undo();
        EXPECT_TRUE(door.GetObject().IsActiveSelf());
        EXPECT_EQ(PointOf(cabinet, "door_left").GetOccupier(), &door);
        // Frees the left point, to which the next existing door is attached.
        world.Destroy(door.GetObject());
        Frame();
    }
    DVar::SetContainer(nullptr);
}

TEST_F(KorvanDraggableSnapTest, UndoAndRedoOfAMoveOrARemovalTakeTheCarriedModulesAlong) {
    KorvanProduct& other = AddOnWall("placement_cabinet", {1.2f, WallBottom()});
    Frame();
    struct Case {
        const char* name;
        KorvanProduct* target;  // none: released where nothing fits, which erases the module
    };
    for (const Case c :
         {Case{"moved to another cabinet", &other}, Case{"dropped where nothing fits", nullptr}}) {
        SCOPED_TRACE(c.name);
        RuntimeUndo::ClearHistory(true, true);
        // The set carries its legs on a point of its own.
        KorvanDraggableSnap& set = Attach("placement_set", cabinet, "shelf_low");
        KorvanSnapPoint& legsPoint = PointOf(*dynamic_cast<KorvanProduct*>(set.product()), "legs");
        // The legs are a start product of the set and exist by now because Attach runs a frame.
        ASSERT_TRUE(legsPoint.occupied());
        const StandardConfigurator::DraggableSnap& legs = *legsPoint.GetOccupier();
        // Carried means three things: the legs still occupy the set's point, they are active
        // exactly when the set is, and they lie on the point to within 0.0001. The last one
        // catches legs that kept their place while the set moved.
        const auto carried = [&] {
            return legsPoint.GetOccupier() == &legs &&
                   legs.GetObject().IsActiveSelf() == set.GetObject().IsActiveSelf() &&
                   glm::distance(legs.GetTransform().GetPosition(),
                                 legsPoint.GetTransform().GetPosition()) < 1e-4f;
        };
        // Without a target the release is 400 pixels left of the left door point, where nothing is
        // in reach.
        DragTo(set, c.target != nullptr ? ScreenOfPoint(*c.target, "shelf_high")
                                        : ScreenOfPoint(cabinet, "door_left") + glm::vec2(-400, 0));
        // The legs travel with the set and add no step of their own, whether the set was moved or
        // erased.
        ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);

        RuntimeUndo::Undo();
        EXPECT_EQ(set.point.Get(), &PointOf(cabinet, "shelf_low"));
        EXPECT_EQ(PointOf(cabinet, "shelf_low").GetOccupier(), &set);
        EXPECT_TRUE(set.GetObject().IsActiveSelf());
        EXPECT_TRUE(carried()) << "the legs stayed where the drag left them";

        RuntimeUndo::Redo();
        if (c.target != nullptr) {
            EXPECT_EQ(set.point.Get(), &PointOf(*c.target, "shelf_high"));
            EXPECT_TRUE(carried());
        } else {
            EXPECT_FALSE(set.GetObject().IsActiveSelf());
            // Checked directly, since the comparison in carried would also accept a set and legs
            // that are both shown.
            EXPECT_FALSE(legs.GetObject().IsActiveSelf());
        }
        world.Destroy(set.GetObject());
        Frame();
    }
}

TEST_F(KorvanDraggableSnapTest, AModuleReleasedAtItsOwnPointReturnsWithoutARecord) {
    KorvanDraggableSnap& door = Attach("placement_door", cabinet, "door_right");
    // One shared list for the three events, so their order relative to one another can be checked
    // as well as their number.
    std::vector<std::string> raised;
    const int start = KorvanDraggableSnap::onDragStart.AddListener(
        [&](KorvanDraggableSnap&) { raised.push_back("start"); });
    const int drag =
        KorvanDraggableSnap::onDrag.AddListener([&](KorvanDraggableSnap&, SnapPoint* point) {
            raised.push_back(point == nullptr ? "drag none" : "drag point");
        });
    const int end = KorvanDraggableSnap::onDragEnd.AddListener(
        [&](KorvanDraggableSnap&) { raised.push_back("end"); });
    // Ten pixels off the point is close enough for it to be offered, so the door drops back onto
    // the point it came from.
    DragTo(door, ScreenOfPoint(cabinet, "door_right") + glm::vec2(0, 10));
    KorvanDraggableSnap::onDragStart.RemoveListener(start);
    KorvanDraggableSnap::onDrag.RemoveListener(drag);
    KorvanDraggableSnap::onDragEnd.RemoveListener(end);

    EXPECT_EQ(door.point.Get(), &PointOf(cabinet, "door_right"));
    EXPECT_EQ(PointOf(cabinet, "door_right").GetOccupier(), &door);
    EXPECT_TRUE(RuntimeUndo::undoHistory.empty());
    // The drop itself raises a last drag without a point before the end, even though the door does
    // return to one. Listeners cannot take the last drag event as the final place.
    EXPECT_THAT(raised,
                ::testing::ElementsAre("start", "drag point", "drag point", "drag none", "end"));
}

TEST_F(KorvanDraggableSnapTest, AStartProductTakesThePointsFinishAndIsIncludedAsThePointSays) {
    const KorvanProduct& legsTemplate =
        *furniture.FindTemplate("placement_legs")->GetComponent<KorvanProduct>();
    const KorvanProduct& shelfTemplate =
        *furniture.FindTemplate("furniture_shelf")->GetComponent<KorvanProduct>();
    // A missing list and an empty one both come out as no ids, which is why the presence of the
    // list is checked separately below.
    auto ids = [](const std::optional<KorvanProduct::Materials>& list) {
        std::vector<std::string> out;
        for (const auto& m : list.value_or(KorvanProduct::Materials{}))
            out.push_back(m ? m->id : "-");
        return out;
    };
    struct Case {
        IncludedSetting setting;
        bool startIncluded;
        bool anyFinish;
        std::vector<std::string> finishes;
    };
    // The setting decides how the start product is listed: with finish 82 as the parent gives it,
    // with its original 81, not at all, or with no finish list, meaning that any will do.
    for (const Case& c : {Case{IncludedSetting::ParentMaterial, true, false, {"82"}},
                          Case{IncludedSetting::OriginalMaterial, true, false, {"81"}},
                          Case{IncludedSetting::Never, false, false, {}},
                          Case{IncludedSetting::Always, true, true, {}}}) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        KorvanProduct& set = Add("placement_set");
        // Set before the frame that creates the start product.
        PointOf(set, "legs").includedSetting = c.setting;
        Frame();
        auto* legs = dynamic_cast<KorvanProduct*>(PointOf(set, "legs").GetOccupier()->product());
        ASSERT_NE(legs, nullptr);
        // The created legs wear finish 82 in every case; the setting affects the listing, not the
        // product on the point.
        EXPECT_THAT(ids(legs->hMaterials), ::testing::ElementsAre("82"));
        EXPECT_EQ(legs->sourceTemplate.Get(), &legsTemplate);

        KorvanProduct::IncludedProducts included = set.GetIncludedProducts();
        // Next hands out one entry per call and nothing once the list is finished. The set's own
        // included shelf comes first and does not depend on the setting.
        const std::optional<IncludedProduct> same = included.Next();
        ASSERT_TRUE(same.has_value());
        EXPECT_EQ(same->product, &shelfTemplate);
        EXPECT_THAT(ids(same->hMaterials), ::testing::ElementsAre("81")) << "rerouted";
        const std::optional<IncludedProduct> start = included.Next();
        ASSERT_EQ(start.has_value(), c.startIncluded);
        if (c.startIncluded) {
            EXPECT_EQ(start->product, &legsTemplate);
            // Tells the case that accepts any finish, which has no list, from the cases that
            // demand a particular one.
            EXPECT_EQ(start->hMaterials.has_value(), !c.anyFinish);
            EXPECT_EQ(ids(start->hMaterials), c.finishes);
            EXPECT_FALSE(included.Next().has_value());
        }
        world.Destroy(set.GetObject());
        Frame();
    }
}

}  // namespace
