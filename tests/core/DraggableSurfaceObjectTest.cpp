/*
 * Checks how products are dragged over walls and floors by moving a simulated pointer, then
 * reading the footprint's position, its surface and that surface's list of objects. Some tests run
 * the whole gesture of press, move and release: a move already changes position and surface, and
 * the release decides whether the drop stands. A refused drop takes an existing product back to
 * where the press began and destroys one that is still spawning. Other tests call the push,
 * validity and press methods directly, where a pointer path would only hide the rule being
 * checked.
 */
#include "core/DraggableSurfaceObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "SurfaceScene.h"
#include "core/ProductSpawner.h"
#include "core/SurfaceType.h"

namespace {

using StandardConfigurator::Direction;
using StandardConfigurator::DraggableSurfaceObject;
using StandardConfigurator::Product;
using StandardConfigurator::SnapType;
using StandardConfigurator::Surface;
using StandardConfigurator::SurfaceCollider;
using ::testing::ElementsAre;

// Pixels map to surface points through floats; a tenth of a millimetre is plenty.
constexpr float kTolerance = 1e-4f;

// Adds a complete drag gesture and small lookups to the scene fixture. Tests that look at the
// state in mid-drag call PressAt, MoveTo and Release themselves instead of DragCabinet.
class DraggableSurfaceObjectTest : public Testing::SurfaceScene {
protected:
    // Grabs the cabinet 0.3 m above its origin (inside its box collider, so the press hits it),
    // drags the pointer to each of `pointerPath` on `target` and lets go.
    void DragCabinet(SurfaceCollider& cabinet, const std::vector<glm::vec2>& pointerPath,
                     Surface& target) {
        // The grab point fixes the distance between pointer and origin for the whole drag: with
        // the pointer at (0.2, -0.5) the cabinet's origin lands at (0.2, -0.8).
        PressAt(PixelOn(*cabinet.surface, cabinet.localPos + glm::vec2(0, 0.3f)));
        for (glm::vec2 point : pointerPath) {
            // Path points are local to `target`, which need not be the surface the cabinet was
            // grabbed on.
            MoveTo(PixelOn(target, point));
        }
        Release();
    }
    [[nodiscard]] Engine::Ref<StandardConfigurator::SurfaceType> AssetOf(const char* id) const {
        return assets.FindAsset<StandardConfigurator::SurfaceType>(id);
    }
    // Asks the surface's own list, the other half of the link held in the footprint's `surface`.
    // Moving between surfaces has to update both sides.
    static bool IsListed(const Surface& surface, const SurfaceCollider& footprint) {
        return surface.HasObject(footprint);
    }
};

// One drop on the wall. `expected` is the cabinet's origin after the release, so a refused drop
// expects the starting position (1, 0).
struct DropCase {
    const char* name;
    SnapType snapType;
    // Goes to the resting neighbour's draggable, not to the dragged cabinet's.
    float neighbourSpacing;
    glm::vec2 pointer;  // where the pointer lets go; the cabinet's origin is 0.3 m below it
    glm::vec2 expected;
};

TEST_F(DraggableSurfaceObjectTest, DraggingOnAWallSnapsKeepsInsideAndRevertsInvalidDrops) {
    // The wall is [-2, 2] x [-1.2, 1.2]; the neighbour's footprint is [-1.4, -0.6] x [0, 0.6].
    Surface& wall = AddSurface("surface_wall");
    SurfaceCollider& neighbour = PlaceOn("surface_cabinet", wall, {-1, 0});
    // Covers [0.6, 1.4] x [0, 0.6], clear of the neighbour, so the place a refused drop returns to
    // is itself free.
    SurfaceCollider& cabinet = PlaceOn("surface_cabinet", wall, {1, 0});
    DraggableSurfaceObject& drag = DragOf(cabinet);
    // The cabinet reaches 0.4 to each side of its origin. Solid: the neighbour's right edge -0.6
    // plus spacing 0.02 plus 0.4 gives x = -0.18, and y becomes the neighbour's 0. Alligned: an
    // origin at -0.18 puts the left edge at -0.58, near enough to close the gap to -0.6, while
    // -0.56 is too far. At the wall's edge: -2 plus 0.01 plus 0.4 gives -1.59.
    const DropCase cases[] = {
        {"free spot", SnapType::None, 0, {0.2f, -0.5f}, {0.2f, -0.8f}},
        // Penetrations: 0.25 to the right, 1.45 to the left, 0.63 up, 0.67 down.
        {"Solid, slightly into the neighbour's right half: out to its right, spacing apart, "
         "bottoms flush",
         SnapType::Solid,
         0.02f,
         {-0.4f, 0.32f},
         {-0.18f, 0}},
        {"Alligned, 0.02 from the neighbour's right edge: joins it",
         SnapType::Alligned,
         0,
         {-0.18f, 0.6f},
         {-0.2f, 0.3f}},
        {"Alligned, 0.04 from it: stays", SnapType::Alligned, 0, {-0.16f, 0.6f}, {-0.16f, 0.3f}},
        {"half over the left edge: 0.01 inside", SnapType::Alligned, 0, {-2, -0.7f}, {-1.59f, -1}},
        {"Alligned onto the neighbour: reverted", SnapType::Alligned, 0, {-0.8f, 0.4f}, {1, 0}},
        {"None onto the neighbour: reverted", SnapType::None, 0, {-1, 0.3f}, {1, 0}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same place; otherwise the previous drop would decide both
        // where the press lands and where a refused drop returns.
        cabinet.SetPosition({1, 0});
        drag.snapType = c.snapType;
        DragOf(neighbour).snapSpacing = c.neighbourSpacing;

        // The first point is a stop on the way, at origin (0.5, 0), so the result has to follow
        // the last pointer position and not the first move.
        DragCabinet(cabinet, {{0.5f, 0.3f}, c.pointer}, wall);

        EXPECT_VEC2_NEAR(cabinet.localPos, c.expected, kTolerance);
        // The local position and the scene object's transform are separate values; a snap or a
        // revert must carry through to the world position as well.
        EXPECT_NEAR(
            glm::distance(cabinet.GetTransform().GetPosition(), wall.LocalToWorld(c.expected)), 0,
            kTolerance);
        EXPECT_TRUE(cabinet.GetObject().IsActiveSelf());
        EXPECT_FALSE(drag.dragging);
        EXPECT_FALSE(StandardConfigurator::Draggable::current);
    }
    // After all the drags, kept or refused, each footprint is still listed exactly once and in the
    // order of placement.
    EXPECT_THAT(wall.Objects(), ElementsAre(&neighbour, &cabinet));
    EXPECT_EQ(neighbour.localPos, glm::vec2(-1, 0)) << "neighbours never move";
}

TEST_F(DraggableSurfaceObjectTest, AnInvalidDropReturnsToTheSurfaceThePressBeganOn) {
    // Two walls side by side: the right one stands 0.5 m further back, so the pointer over it
    // passes the left wall's plane outside its rectangle.
    Surface& left = AddSurface("surface_wall", {-1, 1.2f, 0}, {2, 2.4f});
    Surface& right = AddSurface("surface_wall", {1.5f, 1.2f, 0.5f}, {2, 2.4f});
    SurfaceCollider& occupant = PlaceOn("surface_cabinet", right, {0, 0});
    SurfaceCollider& cabinet = PlaceOn("surface_cabinet", left, {-0.5f, 0});
    // Without snapping, nothing pushes the cabinet clear of the occupant, so the drop stays an
    // overlap and has to be refused.
    DragOf(cabinet).snapType = SnapType::None;

    PressAt(PixelOn(left, {-0.5f, 0.3f}));
    MoveTo(PixelOn(right, {0.2f, 0.3f}));
    // The footprint changes surface during the move, before the release. That is why a refused
    // drop must restore the surface and both object lists, not just the position.
    EXPECT_EQ(cabinet.surface.Get(), &right);
    EXPECT_FALSE(IsListed(left, cabinet));
    EXPECT_VEC2_NEAR(cabinet.localPos, glm::vec2(0.2f, 0), kTolerance);
    // The cabinet covers x from -0.2 to 0.6 here and the occupant -0.4 to 0.4, so they overlap by
    // 0.6.
    EXPECT_TRUE(cabinet.CollidesWithAnything(false));
    Release();

    EXPECT_EQ(cabinet.surface.Get(), &left);
    EXPECT_THAT(left.Objects(), ElementsAre(&cabinet));
    EXPECT_THAT(right.Objects(), ElementsAre(&occupant));
    EXPECT_VEC2_NEAR(cabinet.localPos, glm::vec2(-0.5f, 0), kTolerance);
    EXPECT_NEAR(glm::distance(cabinet.GetTransform().GetPosition(), left.LocalToWorld({-0.5f, 0})),
                0, kTolerance);
}

TEST_F(DraggableSurfaceObjectTest, ASpawnedProductIsKeptOnAValidDropAndDestroyedOnAnInvalidOne) {
    Surface& wall = AddSurface("surface_wall");
    SurfaceCollider& neighbour = PlaceOn("surface_cabinet", wall, {0, 0});
    auto& spawner =
        world.CreateObject("Menu entry").AddComponent<StandardConfigurator::ProductSpawner>();
    spawner.draggable = Template("surface_cabinet").GetComponent<DraggableSurfaceObject>();

    for (const bool valid : {true, false}) {
        SCOPED_TRACE(valid ? "valid drop" : "invalid drop");
        const glm::vec2 dropAt = valid ? glm::vec2(1.2f, 0.1f) : glm::vec2(0.3f, 0.1f);
        // The press comes before Spawn, so the new product joins a gesture already under way and
        // the following move and release act on it.
        PressAt(PixelOn(wall, {-1.5f, 0.9f}));  // the menu, for this scene: nothing is hit
        auto* spawned = dynamic_cast<DraggableSurfaceObject*>(spawner.Spawn());
        ASSERT_NE(spawned, nullptr);
        // The reference tests false once its footprint is destroyed, so it can still be checked
        // after a refused drop. The raw `spawned` pointer must not be used then.
        Engine::Ref<SurfaceCollider> footprint = spawned->surfaceCollider();
        EXPECT_FALSE(spawned->GetObject().IsActiveSelf()) << "hidden until it finds a place";

        MoveTo(PixelOn(wall, dropAt));
        EXPECT_TRUE(spawned->GetObject().IsActiveSelf());
        // A spawned product was never grabbed at some point of its body, so there is no 0.3 m
        // offset as in DragCabinet.
        EXPECT_VEC2_NEAR(footprint->localPos, dropAt, kTolerance) << "origin under the pointer";
        Release();

        if (valid) {
            ASSERT_TRUE(footprint);
            EXPECT_FALSE(spawned->spawning);
            EXPECT_EQ(Product::All().size(), 2u);
            EXPECT_THAT(wall.Objects(), ElementsAre(&neighbour, footprint.Get()));
            // Leaves only the neighbour for the second pass; the counts of 2 and 1 products and
            // the free space on the wall rely on it.
            world.DestroyImmediate(spawned->GetObject());
        } else {
            EXPECT_FALSE(footprint) << "destroyed with its product";
            EXPECT_EQ(Product::All().size(), 1u);
            EXPECT_THAT(wall.Objects(), ElementsAre(&neighbour));
        }
    }
}

TEST_F(DraggableSurfaceObjectTest, OverNoAcceptedSurfaceTheProductHidesAndComesBackWhenReleased) {
    Surface& floor = AddSurface("surface_floor");
    AddSurface("surface_untyped", {0, 1.2f, 1}, {8, 8});  // in view, but no footprint takes it
    SurfaceCollider& sideboard = PlaceOn("surface_sideboard", floor, {0, 0});

    // The front face of its box collider, then above the horizon: no ray there reaches the
    // floor.
    PressAt(ScreenOf({-0.25f, 0.4f, 1.26f}));
    MoveTo({kScreenWidth * 0.5f, kScreenHeight * 0.9f});
    // Only the object's active flag changes while no surface fits; the release below must find the
    // product and switch it on again.
    EXPECT_FALSE(sideboard.GetObject().IsActiveSelf());
    Release();

    EXPECT_TRUE(sideboard.GetObject().IsActiveSelf());
    EXPECT_EQ(sideboard.surface.Get(), &floor);
    EXPECT_VEC2_NEAR(sideboard.localPos, glm::vec2(0, 0), kTolerance);
}

// A push fixes one coordinate. `pinned` is that value for the origin: Down gives -1.2 + 0.01 =
// -1.19, and Left gives -2 + 0.01 + 0.4 = -1.59, as the origin lies 0.4 from the left edge.
struct PushCase {
    Direction push;
    // The pushed coordinate of the footprint's origin; the other follows the pointer.
    bool horizontal;
    float pinned;
};

TEST_F(DraggableSurfaceObjectTest, APushedProductStaysAgainstItsEdgeWhereverThePointerGoes) {
    // The wall is [-2, 2] x [-1.2, 1.2]; pushOffset 0.01.
    Surface& wall = AddSurface("surface_wall");
    SurfaceCollider& cabinet = PlaceOn("surface_cabinet", wall, {0, 0});
    const PushCase cases[] = {
        {Direction::Down, false, -1.19f},
        {Direction::Left, true, -1.59f},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.push));
        DragOf(cabinet).push = c.push;
        // Read from the current position, because the second case begins where the first drag left
        // the cabinet.
        PressAt(PixelOn(wall, cabinet.localPos + glm::vec2(0, 0.3f)));
        for (glm::vec2 pointer : {glm::vec2(0.5f, 0.8f), glm::vec2(-0.3f, -0.2f)}) {
            MoveTo(PixelOn(wall, pointer));
            // Where the origin would be without the push. For the pointer at (0.5, 0.8) and an
            // offset of (0, -0.3) that is (0.5, 0.5), so pushing Down expects (0.5, -1.19) and
            // pushing Left (-1.59, 0.5).
            const glm::vec2 free = pointer + DragOf(cabinet).offset;
            const glm::vec2 expected =
                c.horizontal ? glm::vec2(c.pinned, free.y) : glm::vec2(free.x, c.pinned);
            EXPECT_VEC2_NEAR(cabinet.localPos, expected, kTolerance);
        }
        Release();
    }
}

TEST_F(DraggableSurfaceObjectTest, ForcePushPressesAgainstEachEdgeFromInside) {
    Surface& wall = AddSurface("surface_wall");
    SurfaceCollider& cabinet = PlaceOn("surface_cabinet", wall, {0.3f, 0.2f});
    DraggableSurfaceObject& drag = DragOf(cabinet);
    // Larger than the 0.01 of the drag test, so the edges show that the field is used: 1.2 - 0.05
    // = 1.15 and 2 - 0.05 = 1.95.
    drag.pushOffset = 0.05f;
    drag.ForcePush(Direction::None);
    EXPECT_VEC2_NEAR(cabinet.localPos, glm::vec2(0.3f, 0.2f), kTolerance);
    drag.ForcePush(Direction::Up);
    EXPECT_NEAR(cabinet.rect.yMax(), 1.15f, kTolerance);
    drag.ForcePush(Direction::Right);
    EXPECT_NEAR(cabinet.rect.xMax(), 1.95f, kTolerance);
    drag.ForcePush(Direction::Down);
    EXPECT_NEAR(cabinet.rect.yMin(), -1.15f, kTolerance);
    drag.ForcePush(Direction::Left);
    EXPECT_NEAR(cabinet.rect.xMin(), -1.95f, kTolerance);
    // Each push moves one axis only, so the height from the Down push survives the Left one. The
    // origin is the bottom centre: x = -1.95 + 0.4, y = -1.15.
    EXPECT_VEC2_NEAR(cabinet.localPos, glm::vec2(-1.55f, -1.15f), kTolerance);
}

TEST_F(DraggableSurfaceObjectTest, AuthoringKeepsThePushOffsetAboveZero) {
    const Engine::AssetLoadResult loaded = assets.LoadSources({{"pushed.json", R"({
        "$template": "surface_pushed_flush",
        "components": [ { "$type": "DraggableSurfaceObject", "push": "Down", "pushOffset": 0 } ]
    })"}});
    ASSERT_TRUE(loaded) << loaded.ToString();
    const auto* drag = Template("surface_pushed_flush").GetComponent<DraggableSurfaceObject>();
    EXPECT_EQ(drag->push, Direction::Down);
    // An authored 0 is raised to a small positive gap. A footprint lying exactly on the right or
    // top edge counts as outside, so a flush push there would give an invalid position.
    EXPECT_FLOAT_EQ(drag->pushOffset, 0.0001f);
}

struct InsideCase {
    const char* name;
    glm::vec2 localPos;
    bool valid;
};

TEST_F(DraggableSurfaceObjectTest, AValidPositionIsInsideTheSurfaceAndFreeOfNeighbours) {
    // A wall of [-2, 2] x [-1, 1] and a 1 x 0.5 footprint from its origin's bottom centre, so
    // that every edge below is exact in binary.
    Surface& wall = AddSurface("surface_wall", {0, 1.2f, 0}, {4, 2});
    SurfaceCollider& cabinet = PlaceOn("surface_cabinet", wall, {0, 0});
    // At the origin this covers [-0.5, 0.5] x [0, 0.5].
    cabinet.wallCollider = {0.5f, 0.5f, 1, 0.5f};
    DraggableSurfaceObject& drag = DragOf(cabinet);
    // Left and bottom edges belong to the surface, right and top edges do not. At x = -1.5 the
    // footprint starts at -2 and is valid; at x = 1.5 it ends at 2 and is not.
    const InsideCase cases[] = {
        {"inside", {0, 0}, true},
        {"left edge on the surface's left edge", {-1.5f, 0}, true},
        {"bottom edge on the surface's bottom edge", {0, -1}, true},
        {"right edge on the surface's right edge", {1.5f, 0}, false},
        {"top edge on the surface's top edge", {0, 0.5f}, false},
        {"over the left edge", {-1.75f, 0}, false},
    };
    for (const InsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        cabinet.SetPosition(c.localPos);
        EXPECT_EQ(drag.IsInsideSurfaceRect(wall.ToRect()), c.valid);
        // With nothing else on the wall and no foreign overlap, the full check has to agree with
        // the rectangle check alone.
        EXPECT_EQ(drag.IsValidPosition(), c.valid);
    }

    cabinet.SetPosition({0, 0});
    // Set by hand in place of a physics overlap, and cleared again so that the next checks depend
    // on the neighbour alone.
    drag.isColliding = true;
    EXPECT_FALSE(drag.IsValidPosition()) << "overlapped by a foreign collider";
    drag.isColliding = false;
    // This one keeps the template's 0.8 width and starts at 0.4, while the cabinet ends at 0.5.
    SurfaceCollider& neighbour = PlaceOn("surface_cabinet", wall, {0.8f, 0});
    EXPECT_FALSE(drag.IsValidPosition()) << "overlapping a neighbour by 0.1";
    neighbour.disableCollision = true;
    EXPECT_TRUE(drag.IsValidPosition()) << "a neighbour without collision";
    cabinet.SetSurface(nullptr);
    EXPECT_FALSE(drag.IsValidPosition()) << "no surface";
}

TEST_F(DraggableSurfaceObjectTest, AProductIsInvalidWhileSomethingRestingOnItCollides) {
    Surface& floor = AddSurface("surface_floor");
    SurfaceCollider& table = PlaceOn("surface_table", floor, {0, 0});
    Surface& top = *table.GetObject().Find("side_front")->GetComponent<Surface>();
    SurfaceCollider& vase = PlaceOn("surface_vase", top, {0, 0});
    EXPECT_TRUE(DragOf(table).IsValidPosition());
    // Only the vase is marked, not the table: validity has to look through the surfaces a product
    // carries to the things standing on them.
    DragOf(vase).isColliding = true;
    EXPECT_FALSE(DragOf(table).IsValidPosition());
}

TEST_F(DraggableSurfaceObjectTest, AProductIsNeverPlacedOnItsOwnSurfacesOrOnWhatRestsOnIt) {
    // Table and vase both accept table tops here; the pointer aims at the table's own front
    // side, which lies in front of the floor along the ray. The floor is made deep enough that
    // the ray meets it inside its rectangle.
    Surface& floor = AddSurface("surface_floor");
    floor.size = {10, 20};
    SurfaceCollider& table = PlaceOn("surface_table", floor, {0, 0});
    // Without this the table would be refused because of the surface's type, and the test would
    // say nothing about a product's own surfaces.
    table.floorSurfaces.push_back(AssetOf("surface/table_top"));
    Surface& side = *table.GetObject().Find("side_front")->GetComponent<Surface>();
    SurfaceCollider& vase = PlaceOn("surface_vase", side, {0.2f, 0});
    vase.floorSurfaces.push_back(floor.surfaceType);
    SurfaceCollider& secondTable = PlaceOn("surface_table", floor, {0, -1});
    Surface& otherTable = *secondTable.GetObject().Find("side_front")->GetComponent<Surface>();

    ui.lastPointerPosition = PixelOn(side, {0, 0});
    // Press and drag are called on the table directly, so it is the dragged product whatever
    // collider the pointer's ray would hit first.
    DragOf(table).OnPress(true);
    DragOf(table).OnDrag();
    // Still on the floor: its own side was passed over, although its type is accepted and it is
    // nearer along the ray.
    EXPECT_EQ(table.surface.Get(), &floor);
    DragOf(table).OnPress(false);

    // The vase itself may move onto another table's top as usual.
    ui.lastPointerPosition = PixelOn(otherTable, {0, 0});
    DragOf(vase).OnPress(true);
    DragOf(vase).OnDrag();
    // The exclusion covers a product's own surfaces and not the type, so another table's side
    // remains a valid target.
    EXPECT_EQ(vase.surface.Get(), &otherTable);
    DragOf(vase).OnPress(false);
}

}  // namespace
