/*
 * Checks the rectangle a product takes up on a wall or floor: how it collides, turns, places the
 * product in the world and is moved against edges and neighbours. AddSurface makes a surface, and
 * PlaceOn puts a product on it and returns its collider, whose localPos, rect and transform are
 * then compared with worked values. Footprints on one surface share its Objects() list, which
 * SetSurface and destruction change and collision queries depend on. Tables that place cabinets
 * therefore destroy them before the next row. A surface has to be set before a position, since
 * positions are measured on it.
 */
#include "core/SurfaceCollider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "SurfaceScene.h"
#include "core/SurfaceType.h"
#include "platform/math/Rotation.h"
#include "support/LogCapture.h"

namespace {

using StandardConfigurator::Surface;
using StandardConfigurator::SurfaceCollider;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SurfaceColliderTest = Testing::SurfaceScene;

// The wall cabinet's footprint is [-0.4, 0.4] x [0, 0.6] around its origin.
constexpr float kTolerance = 1e-4f;

// otherPos is where the second cabinet's origin goes while the first stays at (0, 0). With a
// footprint 0.8 wide and 0.6 high, an offset of 0.8 in x or 0.6 in y just touches.
struct CollisionCase {
    const char* name;
    glm::vec2 otherPos;
    bool collides;
};

TEST_F(SurfaceColliderTest, NeighboursCollideOnlyWhenTheyOverlapByMoreThanAMillimetre) {
    Surface& wall = AddSurface("surface_wall");
    const CollisionCase cases[] = {
        {"edges touching", {0.8f, 0}, false},
        {"overlap 0.0005", {0.7995f, 0}, false},
        {"overlap 0.002", {0.798f, 0}, true},
        {"apart", {0.9f, 0}, false},
        {"deep overlap", {0.2f, 0.1f}, true},
        {"stacked, touching", {0, 0.6f}, false},
        {"stacked, 0.002 into it", {0.1f, 0.598f}, true},
    };
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceCollider& fixed = PlaceOn("surface_cabinet", wall, {0, 0});
        SurfaceCollider& other = PlaceOn("surface_cabinet", wall, c.otherPos);
        EXPECT_EQ(fixed.CollidesWithAnything(false), c.collides);
        EXPECT_EQ(other.CollidesWithAnything(false), c.collides);
        EXPECT_EQ(other.GetCollisions(false), c.collides ? std::vector<SurfaceCollider*>{&fixed}
                                                         : std::vector<SurfaceCollider*>{});
        // Left in place, this pair would collide with the cabinets of the next row and spoil its
        // result.
        world.DestroyImmediate(fixed.GetObject());
        world.DestroyImmediate(other.GetObject());
    }
    EXPECT_THAT(wall.Objects(), IsEmpty()) << "destroyed footprints unlist themselves";
}

// In x, a covers [-0.4, 0.4], b [-0.1, 0.7] and ghost [-0.7, 0.1], so ghost overlaps both others,
// b by 0.2. disableCollision takes it out of a's results and empties its own; passing true lifts
// the flag for the collider that asks.
TEST_F(SurfaceColliderTest, DisabledCollisionIsSkippedBothWaysUnlessForced) {
    Surface& wall = AddSurface("surface_wall");
    SurfaceCollider& a = PlaceOn("surface_cabinet", wall, {0, 0});
    SurfaceCollider& b = PlaceOn("surface_cabinet", wall, {0.3f, 0});
    SurfaceCollider& ghost = PlaceOn("surface_cabinet", wall, {-0.3f, 0});
    ghost.disableCollision = true;

    EXPECT_THAT(a.GetCollisions(false), ElementsAre(&b)) << "the ghost is never hit";
    EXPECT_FALSE(ghost.CollidesWithAnything(false));
    EXPECT_THAT(ghost.GetCollisions(true), ElementsAre(&a, &b)) << "forced, in objects order";
    EXPECT_TRUE(ghost.CollidesWithAnything(true));
}

TEST_F(SurfaceColliderTest, AFootprintWhoseDestroyIsPendingNoLongerTakesUpRoom) {
    Surface& wall = AddSurface("surface_wall");
    SurfaceCollider& staying = PlaceOn("surface_cabinet", wall, {0, 0});
    SurfaceCollider& leaving = PlaceOn("surface_cabinet", wall, {0.3f, 0});
    // Spans x 0.5 to 0.6, past staying's right edge at 0.4 but inside leaving, which reaches 0.7.
    // Only leaving can make this area count as taken.
    const Engine::Rect besideStaying{0.5f, 0.1f, 0.1f, 0.1f};
    ASSERT_THAT(staying.GetCollisions(false), ElementsAre(&leaving));
    ASSERT_TRUE(wall.CollidesWithAnything(besideStaying));

    // Removed at the frame's end; until then it is still listed but in nobody's way.
    world.Destroy(leaving.GetObject());
    EXPECT_THAT(wall.Objects(), ::testing::SizeIs(2));
    EXPECT_THAT(staying.GetCollisions(false), IsEmpty());
    EXPECT_FALSE(wall.CollidesWithAnything(besideStaying));
}

struct CacheCase {
    int aabbAngle;
    Engine::Rect localRect;
};

// Each step turns the footprint a quarter about the product's origin, not its centre: x [-1, 0.5]
// becomes y [-1, 0.5] at angle 1 and x [-0.5, 1] at angle 2. Angles above 3 wrap, so 5 gives the
// shape of 1, but negative ones do not: -1 and -3 leave it unturned. aabbAngle() returns the
// number as it was set, not the wrapped one.
TEST_F(SurfaceColliderTest, FloorFootprintTurnsByQuarterTurnsOfItsAabbAngle) {
    // floorCollider: maximum corner (0.5, 0.25), size 1.5 x 0.5, so the unturned footprint is
    // x in [-1, 0.5] and, the far edge being at -0.25 in surface y, y in [-0.25, 0.25].
    Surface& floor = AddSurface("surface_floor");
    SurfaceCollider& sideboard = PlaceOn("surface_sideboard", floor, {0.25f, 0.5f});
    const CacheCase cases[] = {
        {0, {-1, -0.25f, 1.5f, 0.5f}},    {1, {-0.25f, -1, 0.5f, 1.5f}},
        {2, {-0.5f, -0.25f, 1.5f, 0.5f}}, {3, {-0.25f, -0.5f, 0.5f, 1.5f}},
        {4, {-1, -0.25f, 1.5f, 0.5f}},    {5, {-0.25f, -1, 0.5f, 1.5f}},
        {-1, {-1, -0.25f, 1.5f, 0.5f}},   {-3, {-1, -0.25f, 1.5f, 0.5f}},
    };
    for (const CacheCase& c : cases) {
        SCOPED_TRACE(c.aabbAngle);
        sideboard.SetAabbAngle(c.aabbAngle);
        EXPECT_EQ(sideboard.aabbAngle(), c.aabbAngle);
        EXPECT_RECT_NEAR(sideboard.localRect, c.localRect, kTolerance);
        // rect is localRect moved to the position on the surface and has to follow each turn. At
        // angle 1 the lower corner (-0.25, -1) lands at (0, -0.5).
        EXPECT_RECT_NEAR(sideboard.rect, c.localRect.MovedBy({0.25f, 0.5f}), kTolerance);
    }
}

TEST_F(SurfaceColliderTest, WallFootprintIgnoresTheAabbAngle) {
    Surface& wall = AddSurface("surface_wall");
    SurfaceCollider& cabinet = PlaceOn("surface_cabinet", wall, {1, -0.5f});
    for (int angle : {0, 1, 2, -1}) {
        cabinet.SetAabbAngle(angle);
        EXPECT_RECT_NEAR(cabinet.localRect, Engine::Rect(-0.4f, 0, 0.8f, 0.6f), kTolerance);
        EXPECT_RECT_NEAR(cabinet.rect, Engine::Rect(0.6f, -0.5f, 0.8f, 0.6f), kTolerance);
    }
}

// Rotations compared as turns, so q and -q agree.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    EXPECT_LT(Engine::Rotation::Angle(actual, expected), 0.01f);
}

// The wall is turned by 90 degrees so that a product left unrotated would fail. The corner is then
// reached by two routes: on the wall it is (0.5 + 0.4, -0.3 + 0.6) = (0.9, 0.3), on the product
// (0.4, 0.6, 0), and both must meet at one world point.
TEST_F(SurfaceColliderTest, HangingTakesTheWallsRotationAndTheFootprintMatchesTheProduct) {
    Surface& sideWall = AddSurface("surface_wall", {2, 1.2f, 1}, {3, 2.4f});
    sideWall.GetTransform().SetLocalRotation(Engine::Rotation::FromEuler({0, 90, 0}));
    SurfaceCollider& cabinet = PlaceOn("surface_cabinet", sideWall, {0.5f, -0.3f});
    Engine::Transform& transform = cabinet.GetTransform();

    ExpectSameRotation(transform.GetRotation(), sideWall.GetTransform().GetRotation());
    const glm::vec3 origin = sideWall.LocalToWorld({0.5f, -0.3f});
    EXPECT_NEAR(glm::distance(transform.GetPosition(), origin), 0, kTolerance);
    // The footprint's top right corner is the product's (wallCollider.x, wallCollider.y).
    const glm::vec3 corner = sideWall.LocalToWorld(cabinet.rect.max());
    EXPECT_NEAR(glm::distance(corner, transform.TransformPoint({0.4f, 0.6f, 0})), 0, kTolerance);
}

// The 270 degree pitch that lays the floor flat must not reach the product; only the yaw is passed
// on.
TEST_F(SurfaceColliderTest, StandingTurnsTheProductUprightOnTheFloor) {
    for (float yaw : {0.0f, 90.0f}) {
        SCOPED_TRACE(yaw);
        Surface& floor = AddSurface("surface_floor");
        floor.GetTransform().SetLocalRotation(Engine::Rotation::FromEuler({270, yaw, 0}));
        SurfaceCollider& sideboard = PlaceOn("surface_sideboard", floor, {0.3f, 0.2f});
        Engine::Transform& transform = sideboard.GetTransform();

        ExpectSameRotation(transform.GetRotation(), Engine::Rotation::FromEuler({0, yaw, 0}));
        EXPECT_NEAR(glm::distance(transform.GetPosition(), floor.LocalToWorld({0.3f, 0.2f})), 0,
                    kTolerance);
        // The footprint's (right, far) corner lies under the product's (x, z) maximum corner.
        const glm::vec3 corner = floor.LocalToWorld({sideboard.rect.xMax(), sideboard.rect.yMin()});
        EXPECT_NEAR(glm::distance(corner, transform.TransformPoint({0.5f, 0, 0.25f})), 0,
                    kTolerance);
    }
}

TEST_F(SurfaceColliderTest, ATypeListedBothWaysStandsOnTheSurface) {
    Surface& floor = AddSurface("surface_floor");
    StandardConfigurator::Product* product = Place("surface_cabinet");
    SurfaceCollider& footprint = *product->surfaceCollider();
    // Both lists are filled before SetSurface, because that call picks hanging or standing and
    // turns the product accordingly. When both match, standing wins, hence the upright rotation.
    footprint.wallSurfaces = {floor.surfaceType};
    footprint.floorSurfaces = {floor.surfaceType};
    footprint.SetSurface(&floor);
    ExpectSameRotation(footprint.GetTransform().GetRotation(), Engine::Rotation::Identity());
}

// Changing the surface takes the footprint off the old list, adds it to the new one and aligns the
// product afresh. Null only takes it off and clears the reference.
TEST_F(SurfaceColliderTest, SetSurfaceRegistersOnceAndMovesBetweenSurfaces) {
    Surface& wall = AddSurface("surface_wall");
    Surface& other = AddSurface("surface_wall", {0, 1.2f, 2}, {4, 2.4f});
    SurfaceCollider& cabinet = PlaceOn("surface_cabinet", wall, {0, 0});
    SurfaceCollider& neighbour = PlaceOn("surface_cabinet", wall, {1, 0});
    EXPECT_THAT(wall.Objects(), ElementsAre(&cabinet, &neighbour));

    // The same surface again changes nothing, not even a rotation turned by hand.
    const glm::quat turned = Engine::Rotation::FromEuler({0, 30, 0});
    cabinet.GetTransform().SetRotation(turned);
    cabinet.SetSurface(&wall);
    EXPECT_THAT(wall.Objects(), ElementsAre(&cabinet, &neighbour));
    ExpectSameRotation(cabinet.GetTransform().GetRotation(), turned);

    cabinet.SetSurface(&other);
    EXPECT_THAT(wall.Objects(), ElementsAre(&neighbour));
    EXPECT_THAT(other.Objects(), ElementsAre(&cabinet));
    EXPECT_EQ(cabinet.surface.Get(), &other);
    ExpectSameRotation(cabinet.GetTransform().GetRotation(), Engine::Rotation::Identity());

    cabinet.SetSurface(nullptr);
    EXPECT_THAT(other.Objects(), IsEmpty());
    EXPECT_FALSE(cabinet.surface);

    world.Destroy(neighbour.GetObject());
    Frame();
    EXPECT_THAT(wall.Objects(), IsEmpty());
}

// Taken off out of order, footprints leave the others in registration order; one put back comes
// last, and the surface knows which it holds throughout.
TEST_F(SurfaceColliderTest, FootprintsTakenOffOutOfOrderLeaveTheOthersInOrder) {
    Surface& wall = AddSurface("surface_wall");
    Surface& other = AddSurface("surface_wall", {0, 1.2f, 2}, {4, 2.4f});
    SurfaceCollider& p0 = PlaceOn("surface_cabinet", wall, {-1.5f, 0});
    SurfaceCollider& p1 = PlaceOn("surface_cabinet", wall, {-0.5f, 0});
    SurfaceCollider& p2 = PlaceOn("surface_cabinet", wall, {0.5f, 0});
    SurfaceCollider& p3 = PlaceOn("surface_cabinet", wall, {1.5f, 0});
    // wall goes from p0 p1 p2 p3 to p1 p3 after these two moves. Putting p0 back gives p1 p3 p0,
    // and destroying p3 leaves p1 p0, while other, having held p2 and p0, ends with p2 alone.
    p2.SetSurface(&other);
    p0.SetSurface(&other);
    EXPECT_FALSE(wall.HasObject(p0));
    EXPECT_TRUE(wall.HasObject(p3));
    EXPECT_THAT(wall.Objects(), ElementsAre(&p1, &p3));
    p0.SetSurface(&wall);
    EXPECT_TRUE(wall.HasObject(p0));
    world.DestroyImmediate(p3.GetObject());
    EXPECT_THAT(wall.Objects(), ElementsAre(&p1, &p0));
    EXPECT_THAT(other.Objects(), ElementsAre(&p2));
}

TEST_F(SurfaceColliderTest, PositioningWithoutASurfaceWarnsAndLeavesTheProductAlone) {
    StandardConfigurator::Product* product = Place("surface_cabinet");
    SurfaceCollider& footprint = *product->surfaceCollider();
    // A position away from the origin, so that any write by the refused call would show.
    footprint.GetTransform().SetLocalPosition({1, 2, 3});
    Testing::LogCapture log;
    footprint.SetPosition({0.5f, 0.5f});
    EXPECT_THAT(log.Warnings(),
                ElementsAre("No surface set. Set surface with SetSurface before positioning."));
    EXPECT_EQ(footprint.localPos, glm::vec2(0, 0));
    EXPECT_EQ(footprint.GetTransform().localPosition, glm::vec3(1, 2, 3));
}

// edge is the line to push against, while expected is the resulting origin of the cabinet, which
// lies at the middle of its bottom edge.
struct PushCase {
    const char* name;
    void (SurfaceCollider::*push)(float, float);
    float edge;
    glm::vec2 expected;
};

// The spacing is added on the side the footprint ends up on, and the other axis keeps its value.
// PushAgainstLeft puts the left edge at 1.05, so the origin is 1.05 + 0.4 = 1.45. PushAgainstUp
// puts the top edge at 0.95, so the origin is 0.95 - 0.6 = 0.35.
TEST_F(SurfaceColliderTest, EdgePushesPutOneEdgeOfTheFootprintAtTheGivenLineAndSpacing) {
    Surface& wall = AddSurface("surface_wall");
    const PushCase cases[] = {
        {"left edge to 1 + 0.05", &SurfaceCollider::PushAgainstLeft, 1, {1.45f, 0.2f}},
        {"right edge to -1 - 0.05", &SurfaceCollider::PushAgainstRight, -1, {-1.45f, 0.2f}},
        {"bottom edge to -1 + 0.05", &SurfaceCollider::PushAgainstDown, -1, {0.3f, -0.95f}},
        {"top edge to 1 - 0.05", &SurfaceCollider::PushAgainstUp, 1, {0.3f, 0.35f}},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceCollider& cabinet = PlaceOn("surface_cabinet", wall, {0.3f, 0.2f});
        (cabinet.*c.push)(c.edge, 0.05f);
        EXPECT_VEC2_NEAR(cabinet.localPos, c.expected, kTolerance);
        EXPECT_NEAR(
            glm::distance(cabinet.GetTransform().GetPosition(), wall.LocalToWorld(c.expected)), 0,
            kTolerance);
        world.DestroyImmediate(cabinet.GetObject());
    }
}

struct MoveCase {
    const char* name;
    glm::vec2 start;
    glm::vec2 expected;
};

// Each side stops 0.01 short of the wall's edge. On the left the origin ends at -2 + 0.01 + 0.4 =
// -1.59, at the top at 1.2 - 0.01 - 0.6 = 0.59. Both axes are corrected independently, as the
// corner row shows.
TEST_F(SurfaceColliderTest, KeepInsideSurfacePullsTheFootprintBackWithASpacing) {
    // The wall is [-2, 2] x [-1.2, 1.2].
    Surface& wall = AddSurface("surface_wall");
    const MoveCase cases[] = {
        {"half over the left edge", {-2, 0}, {-1.59f, 0}},
        {"half over the right edge", {2, 0}, {1.59f, 0}},
        {"below the bottom edge", {0, -1.5f}, {0, -1.19f}},
        {"over the top edge", {0, 1}, {0, 0.59f}},
        {"over a corner", {-2, 1}, {-1.59f, 0.59f}},
        {"inside", {0.5f, 0.1f}, {0.5f, 0.1f}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceCollider& cabinet = PlaceOn("surface_cabinet", wall, c.start);
        cabinet.KeepInsideSurface(0.01f);
        EXPECT_VEC2_NEAR(cabinet.localPos, c.expected, kTolerance);
        world.DestroyImmediate(cabinet.GetObject());
    }

    // The wall now spans only x [-0.25, 0.25], less than the cabinet's 0.8, so both sides cannot
    // be met. The right one wins at 0.25 - 0.01 = 0.24, and the left edge sticks out.
    wall.size = {0.5f, 2.4f};
    SurfaceCollider& wide = PlaceOn("surface_cabinet", wall, {0, 0});
    wide.KeepInsideSurface(0.01f);
    EXPECT_NEAR(wide.rect.xMax(), 0.24f, kTolerance) << "too wide: ends against the right edge";
}

TEST_F(SurfaceColliderTest, SnapSolidPushesOutAlongTheLeastPenetrationAndAlignsTheOtherAxis) {
    // The neighbour is [-0.4, 0.4] x [0, 0.6]; bias 0.03, spacing 0.02.
    Surface& wall = AddSurface("surface_wall");
    SurfaceCollider& neighbour = PlaceOn("surface_cabinet", wall, {0, 0});
    const MoveCase cases[] = {
        {"into its right half, bottoms 0.02 apart", {0.7f, 0.02f}, {0.82f, 0}},
        {"into its right half, bottoms 0.05 apart", {0.7f, 0.05f}, {0.82f, 0.05f}},
        {"into its left half", {-0.7f, 0.01f}, {-0.82f, 0}},
        {"from above, nearly flush", {0.02f, 0.5f}, {0, 0.62f}},
        {"right on top of it: ties go up", {0, 0}, {0, 0.62f}},
        {"apart but within spacing and bias", {0.83f, 0}, {0.82f, 0}},
        {"apart", {1, 0.3f}, {1, 0.3f}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceCollider& cabinet = PlaceOn("surface_cabinet", wall, c.start);
        cabinet.SnapSolid(neighbour, 0.03f, 0.02f);
        EXPECT_VEC2_NEAR(cabinet.localPos, c.expected, kTolerance);
        world.DestroyImmediate(cabinet.GetObject());
    }
}

// Unlike SnapSolid, this leaves overlaps alone and acts only on edges already close. At x 0.82 the
// gap is 0.02, within the bias, and is set to the spacing: 0.8 + 0.01 = 0.81. At 0.84 the gap is
// 0.04 and nothing moves. Both axes can act in one call, as in the row that ends flush and above.
TEST_F(SurfaceColliderTest, SnapAllignedOnlyJoinsEdgesWithinTheBias) {
    // The neighbour is [-0.4, 0.4] x [0, 0.6]; bias 0.03, spacing 0.01.
    Surface& wall = AddSurface("surface_wall");
    SurfaceCollider& neighbour = PlaceOn("surface_cabinet", wall, {0, 0});
    const MoveCase cases[] = {
        {"0.02 right of it jumps", {0.82f, 0.3f}, {0.81f, 0.3f}},
        {"0.04 right of it stays", {0.84f, 0.3f}, {0.84f, 0.3f}},
        {"0.02 left of it jumps", {-0.82f, 0.3f}, {-0.81f, 0.3f}},
        {"0.02 below it jumps", {0.3f, -0.62f}, {0.3f, -0.61f}},
        {"0.02 above, sides 0.02 off: flush and above", {0.02f, 0.62f}, {0, 0.61f}},
        {"overlapping is not separated", {0.5f, 0.3f}, {0.5f, 0.3f}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceCollider& cabinet = PlaceOn("surface_cabinet", wall, c.start);
        cabinet.SnapAlligned(neighbour, 0.03f, 0.01f);
        EXPECT_VEC2_NEAR(cabinet.localPos, c.expected, kTolerance);
        world.DestroyImmediate(cabinet.GetObject());
    }
}

}  // namespace
