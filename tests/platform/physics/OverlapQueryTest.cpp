/*
 * Checks which colliders box and capsule overlap queries return, mostly with pairs of cases just
 * either side of contact. The table-driven tests place one collider and pass each row to Expect,
 * which looks only at whether anything was found. The remaining tests compare names in order,
 * covering triggers, layers, disabled and destroyed colliders, and malformed queries. Touching
 * counts as no overlap, while a depth of 0.0005 m already counts, which bounds the tolerance the
 * geometry code may use.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "support/LogCapture.h"

namespace {

using Engine::kAllLayers;
using Engine::LayerBit;
using Testing::Degrees;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The glm constructor takes w first, so this is no rotation.
const glm::quat kIdentity(1, 0, 0, 0);
const float kSqrt2 = std::sqrt(2.0f);

struct BoxQuery {
    const char* name;
    glm::vec3 center;
    // Half the edge lengths, whereas the fixture's Box() takes full ones: 0.5 here matches a
    // default 1 m cube.
    glm::vec3 halfExtents;
    glm::quat rotation;
    bool overlaps;
};

class OverlapBoxTest : public Testing::PhysicsTest {
protected:
    // Passes on any hit at all, so a test using it should place a single collider; a second one
    // could hide a wrong answer.
    void Expect(const BoxQuery& query) {
        SCOPED_TRACE(query.name);
        const auto found = physics.OverlapBox(query.center, query.halfExtents, query.rotation);
        EXPECT_EQ(!found.empty(), query.overlaps);
    }
};

TEST_F(OverlapBoxTest, AxisAlignedBoxesOverlapOnlyWhenTheyPenetrate) {
    Box("cube", {0, 0, 0});
    // The cube spans -0.5 to 0.5 on each axis. A query with half extent 0.5 centred at x = 1
    // begins exactly at 0.5 and only touches; at 0.9995 it begins at 0.4995 and penetrates. A half
    // extent of zero is valid: the flat query overlaps when its plane cuts the cube, but not when
    // it lies on the top face.
    const BoxQuery queries[] = {
        {"touching face", {1, 0, 0}, glm::vec3(0.5f), kIdentity, false},
        {"0.0005 m into the face", {0.9995f, 0, 0}, glm::vec3(0.5f), kIdentity, true},
        {"touching edge", {1, 1, 0}, glm::vec3(0.5f), kIdentity, false},
        {"touching corner", {1, 1, 1}, glm::vec3(0.5f), kIdentity, false},
        {"0.0005 m into the corner", {0.9995f, 0.9995f, 0.9995f}, glm::vec3(0.5f), kIdentity, true},
        {"apart", {1.1f, 0, 0}, glm::vec3(0.5f), kIdentity, false},
        {"inside", {0.1f, 0, 0}, glm::vec3(0.1f), kIdentity, true},
        {"flat query on the top face", {0, 0.5f, 0}, {2, 0, 2}, kIdentity, false},
        {"flat query through the middle", {0, 0, 0}, {2, 0, 2}, kIdentity, true},
    };
    for (const BoxQuery& query : queries) {
        Expect(query);
    }
}

TEST_F(OverlapBoxTest, TurnedBoxesAreTestedExactlyNotByTheirBounds) {
    // A diamond in the XZ plane: |x| + |z| <= sqrt(1/2). Its world bounds reach 0.707 on X and Z.
    Box("diamond", {0, 0, 0}, glm::vec3(1), Degrees(45, {0, 1, 0}));
    // For the first two rows, put the query's nearest corner into |x| + |z|: 0.9 - 0.5 = 0.4 gives
    // 0.8, above 0.7071 and so outside; 0.8 - 0.5 = 0.3 gives 0.6, inside. A test on world bounds
    // alone would report both. The tip rows place the query's face 0.0005 m to either side of x =
    // 0.7071.
    const BoxQuery queries[] = {
        // The query's corner (0.4, 0.4) is 0.066 m outside the diamond, within its bounds.
        {"corner near the diagonal face", {0.9f, 0, 0.9f}, glm::vec3(0.5f), kIdentity, false},
        {"corner through the diagonal face", {0.8f, 0, 0.8f}, glm::vec3(0.5f), kIdentity, true},
        // Turned alike: centres 1 m (touching) or 0.9995 m apart along the shared face normal.
        {"turned alike, face to face touching",
         {1 / kSqrt2, 0, 1 / kSqrt2},
         glm::vec3(0.5f),
         Degrees(45, {0, 1, 0}),
         false},
        {"turned alike, 0.0005 m deep",
         {0.9995f / kSqrt2, 0, 0.9995f / kSqrt2},
         glm::vec3(0.5f),
         Degrees(45, {0, 1, 0}),
         true},
        {"diamond tip into a face",
         {kSqrt2 / 2 + 0.5f - 0.0005f, 0, 0},
         glm::vec3(0.5f),
         kIdentity,
         true},
        {"diamond tip short of a face",
         {kSqrt2 / 2 + 0.5f + 0.0005f, 0, 0},
         glm::vec3(0.5f),
         kIdentity,
         false},
    };
    for (const BoxQuery& query : queries) {
        Expect(query);
    }
}

TEST_F(OverlapBoxTest, CrossedRidgesAreSeparatedOnlyByAnEdgeAxis) {
    // A ridge along X at y = sqrt(2)/2 below a trough edge along Z: every face axis overlaps
    // for these heights, only the cross product of the two edges (Y) can separate them.
    Box("ridge", {0, 0, 0}, glm::vec3(1), Degrees(45, {1, 0, 0}));
    // The ridge's top edge is at y = 0.7071 and the query's lower edge is the same distance below
    // its centre. At 1.5 that leaves 1.5 - 1.4142 = 0.086 m of air, at sqrt(2) the edges meet, and
    // at 1.41 they cross by 0.004 m. Dropping the edge-against-edge axes would turn the first two
    // rows into false overlaps.
    const BoxQuery queries[] = {
        {"edges 0.086 m apart", {0, 1.5f, 0}, glm::vec3(0.5f), Degrees(45, {0, 0, 1}), false},
        {"edges touching", {0, kSqrt2, 0}, glm::vec3(0.5f), Degrees(45, {0, 0, 1}), false},
        {"edges 0.004 m crossed", {0, 1.41f, 0}, glm::vec3(0.5f), Degrees(45, {0, 0, 1}), true},
    };
    for (const BoxQuery& query : queries) {
        Expect(query);
    }
}

TEST_F(OverlapBoxTest, TriggersLayersInactiveAndDestroyedCollidersAreLeftOut) {
    // All boxes share one place and size, so only the filters can decide which are returned. The
    // names come back in registration order.
    Box("first", {0, 0, 0});
    Box("trigger", {0, 0, 0}).isTrigger = true;
    Box("walls", {0, 0, 0}).GetObject().SetLayer(9);
    Box("disabled", {0, 0, 0}).SetEnabled(false);
    Box("hidden", {0, 0, 0}).GetObject().SetActive(false);
    Engine::BoxCollider& last = Box("last", {0, 0, 0});

    EXPECT_THAT(Names(physics.OverlapBox({0, 0, 0}, glm::vec3(1), kIdentity)),
                ElementsAre("first", "walls", "last"));
    EXPECT_THAT(Names(physics.OverlapBox({0, 0, 0}, glm::vec3(1), kIdentity, ~LayerBit(9))),
                ElementsAre("first", "last"));
    EXPECT_THAT(Names(physics.OverlapBox({0, 0, 0}, glm::vec3(1), kIdentity, LayerBit(9))),
                ElementsAre("walls"));

    // Re-enabling registers again, at the end of the order.
    world.Find("first")->GetComponent<Engine::BoxCollider>()->SetEnabled(false);
    // "first" now follows "last", and "hidden" joins behind both because it registers only when
    // its object becomes active.
    world.Find("first")->GetComponent<Engine::BoxCollider>()->SetEnabled(true);
    world.Find("hidden")->SetActive(true);
    EXPECT_THAT(Names(physics.OverlapBox({0, 0, 0}, glm::vec3(1), kIdentity)),
                ElementsAre("walls", "last", "first", "hidden"));

    // A destroy waiting for the frame's end leaves the collider out at once, also one whose
    // parent is destroyed.
    Engine::SceneObject& parent = world.CreateObject("parent");
    // The box sits at the origin like the others, so only the pending destroy of its parent can
    // keep it out of the result.
    Box("child", {0, 0, 0}, glm::vec3(1), kIdentity, &parent);
    world.Destroy(last.GetObject());
    world.Destroy(parent);
    EXPECT_THAT(Names(physics.OverlapBox({0, 0, 0}, glm::vec3(1), kIdentity)),
                ElementsAre("walls", "first", "hidden"));
    // A zero-length frame is enough to carry out the pending destroys. The result must be the same
    // before and after it.
    world.RunFrame(0.0);
    EXPECT_THAT(Names(physics.OverlapBox({0, 0, 0}, glm::vec3(1), kIdentity)),
                ElementsAre("walls", "first", "hidden"));
}

struct CapsuleQuery {
    const char* name;
    // The two points are the centres of the end spheres, not the tips: the capsule reaches one
    // radius beyond each, and equal points make a sphere.
    glm::vec3 point0;
    glm::vec3 point1;
    float radius;
    bool overlaps;
};

class OverlapCapsuleTest : public Testing::PhysicsTest {
protected:
    void Expect(const CapsuleQuery& query) {
        SCOPED_TRACE(query.name);
        const auto found = physics.OverlapCapsule(query.point0, query.point1, query.radius);
        EXPECT_EQ(!found.empty(), query.overlaps);
    }
};

TEST_F(OverlapCapsuleTest, CapsuleAgainstBox) {
    Box("cube", {0, 0, 0});
    // Edge and corner rows bracket the exact distance: sqrt(1/2) = 0.7071 lies between radii 0.7
    // and 0.71, and sqrt(3/4) = 0.8660 between 0.86 and 0.87. The segment at x = y = 0.6 runs
    // parallel to a cube edge, 0.1414 m away, between 0.14 and 0.15. The thin segment has both end
    // points far outside the cube, so checking the end spheres alone would miss it.
    const CapsuleQuery queries[] = {
        {"side touching a face", {1, -0.25f, 0}, {1, 0.25f, 0}, 0.5f, false},
        {"side 0.0005 m into a face", {1, -0.25f, 0}, {1, 0.25f, 0}, 0.5005f, true},
        {"skimming along the top", {-2, 0.6f, 0}, {2, 0.6f, 0}, 0.1f, false},
        {"skimming 0.0005 m into the top", {-2, 0.6f, 0}, {2, 0.6f, 0}, 0.1005f, true},
        {"end cap touching a face", {1.5f, 0, 0}, {3, 0, 0}, 1.0f, false},
        {"end cap 0.0005 m into a face", {1.5f, 0, 0}, {3, 0, 0}, 1.0005f, true},
        // The cap centre (1, 1, 0) is sqrt(1/2) from the edge x = y = 0.5.
        {"end cap short of an edge", {1, 1, 0}, {2, 2, 0}, 0.7f, false},
        {"end cap over an edge", {1, 1, 0}, {2, 2, 0}, 0.71f, true},
        // The cap centre (1, 1, 1) is sqrt(3/4) from the corner.
        {"end cap short of a corner", {1, 1, 1}, {2, 2, 2}, 0.86f, false},
        {"end cap over a corner", {1, 1, 1}, {2, 2, 2}, 0.87f, true},
        {"thin segment through the box", {-3, 0.2f, 0.1f}, {3, -0.2f, 0}, 0.01f, true},
        {"segment across a corner, outside", {0.6f, 0.6f, -2}, {0.6f, 0.6f, 2}, 0.14f, false},
        {"segment across a corner, inside", {0.6f, 0.6f, -2}, {0.6f, 0.6f, 2}, 0.15f, true},
        // The line x + y = 1.2 passes 0.1414 m from the edge x = y = 0.5, nearest at (0.6, 0.6).
        {"oblique, short of an edge", {1.7f, -0.5f, 0}, {-0.5f, 1.7f, 0}, 0.14f, false},
        {"oblique, over an edge", {1.7f, -0.5f, 0}, {-0.5f, 1.7f, 0}, 0.15f, true},
        {"a sphere (both points equal) inside",
         {0.2f, 0.2f, 0.2f},
         {0.2f, 0.2f, 0.2f},
         0.01f,
         true},
    };
    for (const CapsuleQuery& query : queries) {
        Expect(query);
    }
}

TEST_F(OverlapCapsuleTest, CapsuleAgainstTurnedBox) {
    Box("diamond", {0, 0, 0}, glm::vec3(1), Degrees(45, {0, 1, 0}));
    // The near side of the capsule is at 0.82 - 0.1 = 0.72, clear of the tip, and then at 0.8 -
    // 0.1 = 0.7, about 0.007 m past it.
    const CapsuleQuery queries[] = {
        // The diamond's tip is at x = 0.7071.
        {"upright beside the tip", {0.82f, -1, 0}, {0.82f, 1, 0}, 0.1f, false},
        {"upright over the tip", {0.8f, -1, 0}, {0.8f, 1, 0}, 0.1f, true},
    };
    for (const CapsuleQuery& query : queries) {
        Expect(query);
    }
}

TEST_F(OverlapCapsuleTest, CapsuleAgainstCapsule) {
    // Upright: cap centres at y = -0.5 and 0.5, radius 0.5.
    Capsule("pillar", {0, 0, 0}, 0.5f, 2.0f, 1);
    // Two capsules overlap when their segments are closer than the sum of the radii. In the offset
    // row the segments still share y = 0.3 to 0.5, so the distance stays 1 m and equals 0.5 + 0.5.
    // In the last two rows sqrt(0.8² + 0.3²) = 0.854 less the pillar's 0.5 leaves 0.354, between
    // radii 0.35 and 0.36.
    const CapsuleQuery queries[] = {
        {"parallel, sides touching", {1, -0.5f, 0}, {1, 0.5f, 0}, 0.5f, false},
        {"parallel, 0.0005 m deep", {1, -0.5f, 0}, {1, 0.5f, 0}, 0.5005f, true},
        {"parallel and offset, sides touching", {1, 0.3f, 0}, {1, 4, 0}, 0.5f, false},
        {"end caps touching", {0, 1.5f, 0}, {0, 3, 0}, 0.5f, false},
        {"end caps 0.0005 m deep", {0, 1.4995f, 0}, {0, 3, 0}, 0.5f, true},
        {"crossed, touching", {-1, 0, 1}, {1, 0, 1}, 0.5f, false},
        {"crossed, 0.001 m deep", {-1, 0, 0.999f}, {1, 0, 0.999f}, 0.5f, true},
        // From (0.8, 0.8, 0) the nearest axis point is the cap centre (0, 0.5, 0): 0.854 m.
        {"end cap beside the other's cap", {0.8f, 0.8f, 0}, {2, 2, 0}, 0.35f, false},
        {"end cap into the other's cap", {0.8f, 0.8f, 0}, {2, 2, 0}, 0.36f, true},
    };
    for (const CapsuleQuery& query : queries) {
        Expect(query);
    }
}

TEST_F(OverlapCapsuleTest, TriggerCapsulesAreLeftOut) {
    Capsule("trigger", {0, 0, 0}, 0.5f, 2.0f, 1).isTrigger = true;
    Box("solid", {0, 0, 0});
    // The query starts at the centre of both colliders, so the trigger is missing because of its
    // flag, not its position.
    EXPECT_THAT(Names(physics.OverlapCapsule({0, 0, 0}, {0, 1, 0}, 0.2f)), ElementsAre("solid"));
    EXPECT_THAT(Names(physics.OverlapCapsule({0, 0, 0}, {0, 1, 0}, 0.2f, LayerBit(5))), IsEmpty());
}

TEST_F(OverlapBoxTest, BadQueriesAreReportedAndFindNothing) {
    // The cube covers the origin, so a query that ran in spite of its bad size could find it; an
    // empty result shows that it was refused.
    Box("cube", {0, 0, 0});
    Testing::LogCapture log;
    EXPECT_THAT(physics.OverlapBox({0, 0, 0}, {0.5f, -1, 0.5f}, kIdentity), IsEmpty());
    EXPECT_THAT(physics.OverlapCapsule({0, 0, 0}, {0, 1, 0}, -0.5f), IsEmpty());
    // ElementsAre also fixes the count and order: one error for each refused call, and none from
    // anything else.
    EXPECT_THAT(
        log.Errors(),
        ElementsAre("PhysicsWorld::OverlapBox(): centre (0, 0, 0) and half extents (0.5, -1, "
                    "0.5) must be finite and the half extents not negative; nothing was tested",
                    "PhysicsWorld::OverlapCapsule(): points (0, 0, 0) and (0, 1, 0) and radius "
                    "-0.5 must be finite and the radius not negative; nothing was tested"));
}

}  // namespace
