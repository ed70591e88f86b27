/*
 * Checks ray casts against a fixed scene of boxes and capsules built in the fixture's constructor.
 * A table of rays is compared with the expected collider, distance, point and normal; separate
 * tests cover Ray values, rays starting inside a collider, disabled colliders and bad arguments.
 * Distances are measured along the normalised direction, and the nearest hit wins whatever the
 * registration order, which matters only for ties. Unlike the overlap queries, ray casts also
 * report triggers.
 */
#include <cmath>
#include <limits>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "support/LogCapture.h"

namespace {

using Engine::kAllLayers;
using Engine::LayerBit;
using Testing::Degrees;
using ::testing::ElementsAre;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Absolute, and applied alike to distances, point coordinates and normal components.
constexpr float kTolerance = 1e-4f;
// Both non-zero components of a unit normal turned 45 degrees about Y.
const float kSqrtHalf = std::sqrt(0.5f);

struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    Engine::LayerMask mask;
    // Empty: no hit expected.
    const char* hitName;
    // This and the normal are read only when a hit is expected; rows for a miss fill them with
    // placeholders.
    float distance;
    glm::vec3 normal;
};

// Scene: "near" (2 m box at z = 5, layer 3), "far" (2 m box at z = 10, registered first),
// "turned" (2 m box at x = 10, z = 5, turned 45 degrees about Y), "ghost" (trigger box at
// x = -10, z = 5), "pillar" (upright capsule r 0.5 h 2 at x = 20, z = 5) and "beam" (capsule
// along Z at x = 30, z = 5).
class RaycastTest : public Testing::PhysicsTest {
protected:
    RaycastTest() {
        // Registered ahead of the closer box on the same line, so a cast that stopped at the first
        // collider found would wrongly answer "far" for a ray along +Z from the origin.
        Box("far", {0, 0, 10}, glm::vec3(2));
        Box("near", {0, 0, 5}, glm::vec3(2)).GetObject().SetLayer(3);
        Box("turned", {10, 0, 5}, glm::vec3(2), Degrees(45, {0, 1, 0}));
        Box("ghost", {-10, 0, 5}, glm::vec3(2)).isTrigger = true;
        Capsule("pillar", {20, 0, 5}, 0.5f, 2.0f, 1);
        Capsule("beam", {30, 0, 5}, 0.5f, 2.0f, 2);
    }
};

TEST_F(RaycastTest, FindsTheNearestHitWithDistancePointAndNormal) {
    // The 2 m boxes reach 1 m either way from their centres: from the origin "near" starts at z =
    // 4 and "far" at z = 9, while from z = 20 looking back "far" ends at 11, again 9 m away. The
    // limit is inclusive, so 4.0 hits and 3.99 does not. For the off-axis cap, sqrt(0.5² - 0.4²) =
    // 0.3 puts the hit at y = 0.8, and dividing the offset (0.4, 0.3) by the radius gives the
    // normal (0.8, 0.6, 0).
    const RayCase cases[] = {
        {"axis-aligned face", {0, 0, 0}, {0, 0, 1}, kInfinity, kAllLayers, "near", 4, {0, 0, -1}},
        {"direction need not be unit",
         {0, 0, 0},
         {0, 0, 7},
         kInfinity,
         kAllLayers,
         "near",
         4,
         {0, 0, -1}},
        {"nearest of two, not the first registered",
         {0, 0, 20},
         {0, 0, -1},
         kInfinity,
         kAllLayers,
         "far",
         9,
         {0, 0, 1}},
        {"from the side", {-5, 0.5f, 5}, {1, 0, 0}, kInfinity, kAllLayers, "near", 4, {-1, 0, 0}},
        {"miss beside the box", {1.01f, 0, 0}, {0, 0, 1}, kInfinity, kAllLayers, nullptr, 0, {}},
        {"miss behind the origin", {0, 0, 0}, {0, 0, -1}, kInfinity, kAllLayers, nullptr, 0, {}},
        {"layer mask excludes the near box",
         {0, 0, 0},
         {0, 0, 1},
         kInfinity,
         ~LayerBit(3),
         "far",
         9,
         {0, 0, -1}},
        {"max distance short of the box", {0, 0, 0}, {0, 0, 1}, 3.99f, kAllLayers, nullptr, 0, {}},
        {"max distance exactly at the box",
         {0, 0, 0},
         {0, 0, 1},
         4.0f,
         kAllLayers,
         "near",
         4,
         {0, 0, -1}},
        // The turned face x' = 1 lies sqrt(2) from the centre along x = z; at x = 10.5 the ray
        // meets it at z = 5.5 - sqrt(2).
        {"turned box",
         {10.5f, 0, 0},
         {0, 0, 1},
         kInfinity,
         kAllLayers,
         "turned",
         5.5f - std::sqrt(2.0f),
         {kSqrtHalf, 0, -kSqrtHalf}},
        {"trigger is hit", {-10, 0, 0}, {0, 0, 1}, kInfinity, kAllLayers, "ghost", 4, {0, 0, -1}},
        {"capsule side",
         {20, 0.3f, 0},
         {0, 0, 1},
         kInfinity,
         kAllLayers,
         "pillar",
         4.5f,
         {0, 0, -1}},
        {"capsule bottom cap",
         {20, -5, 5},
         {0, 1, 0},
         kInfinity,
         kAllLayers,
         "pillar",
         4,
         {0, -1, 0}},
        // Through the cap sphere centred at y = 0.5: it is met 0.4 m off its axis.
        {"capsule cap off axis",
         {20.4f, 5, 5},
         {0, -1, 0},
         kInfinity,
         kAllLayers,
         "pillar",
         5 - 0.5f - 0.3f,
         {0.8f, 0.6f, 0}},
        {"capsule along Z, end cap",
         {30, 0, 0},
         {0, 0, 1},
         kInfinity,
         kAllLayers,
         "beam",
         4,
         {0, 0, -1}},
        {"capsule along Z, missed beside its end",
         {30.6f, 0, 0},
         {0, 0, 1},
         kInfinity,
         kAllLayers,
         nullptr,
         0,
         {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Engine::RaycastHit> hit =
            physics.Raycast(c.origin, c.direction, c.maxDistance, c.mask);
        if (!c.hitName) {
            EXPECT_FALSE(hit.has_value());
            // Leaves before the checks below, which dereference the hit.
            continue;
        }
        // Ends the whole test on failure, so the remaining rows do not run; reading an empty
        // optional would be undefined.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->GetObject().name, c.hitName);
        EXPECT_NEAR(hit->distance, c.distance, kTolerance);
        // Without normalising, the row with direction (0, 0, 7) would expect z = 28 instead of 4.
        const glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hit->point[axis], expectedPoint[axis], kTolerance) << "point " << axis;
            EXPECT_NEAR(hit->normal[axis], c.normal[axis], kTolerance) << "normal " << axis;
        }
    }
}

TEST_F(RaycastTest, RayValuesCastTheSameRay) {
    // The length 3 of the direction must scale neither the limit nor the result: the face is 9 m
    // away, within 9.5, and the distance is 9 rather than 3.
    const auto hit = physics.Raycast(Engine::Ray({0, 0, 20}, {0, 0, -3}), 9.5f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetObject().name, "far");
    EXPECT_NEAR(hit->distance, 9.0f, kTolerance);
    EXPECT_FALSE(physics.Raycast(Engine::Ray({0, 0, 20}, {0, 0, -1}), 8.9f).has_value());
}

TEST_F(RaycastTest, RayStartingInsideHitsThatColliderAtDistanceZero) {
    // Inside both "near" and a bigger box registered later: the earlier one wins the tie.
    Box("around", {0, 0, 5}, glm::vec3(6));
    const auto hit = physics.Raycast({0, 0.5f, 5}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetObject().name, "near");
    // Compared exactly, without the tolerance: a ray that starts inside reports its own origin as
    // the point and the reversed direction as the normal.
    EXPECT_EQ(hit->distance, 0.0f);
    EXPECT_EQ(hit->point, glm::vec3(0, 0.5f, 5));
    EXPECT_EQ(hit->normal, glm::vec3(0, 0, -1));

    // This start lies in the pillar's upper cap, 0.4 m above the cap centre at y = 0.5 and so
    // within the radius, but beyond the straight part of the capsule.
    const auto inCapsule = physics.Raycast({20, 0.9f, 5}, {1, 0, 0});
    ASSERT_TRUE(inCapsule.has_value());
    EXPECT_EQ(inCapsule->collider->GetObject().name, "pillar");
    EXPECT_EQ(inCapsule->distance, 0.0f);
}

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
    Engine::BoxCollider& nearBox = *world.Find("near")->GetComponent<Engine::BoxCollider>();
    nearBox.SetEnabled(false);
    // "far" stands behind "near" on this ray, so there is still a hit to dereference once the
    // closer box drops out.
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1})->collider->GetObject().name, "far");
    nearBox.SetEnabled(true);
    nearBox.GetObject().SetActive(false);
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1})->collider->GetObject().name, "far");
    nearBox.GetObject().SetActive(true);
    // Disabling and deactivating have both been undone by now, and the closer box is found again
    // by distance.
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1})->collider->GetObject().name, "near");
}

TEST_F(RaycastTest, BadArgumentsAreReportedAndCastNothing) {
    Testing::LogCapture log;
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}).has_value());
    // "near" lies on this ray, but a negative limit could miss it without any check; the logged
    // error is what shows that the argument was rejected.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, -1.0f).has_value());
    EXPECT_THAT(log.Errors(),
                ElementsAre("PhysicsWorld::Raycast(): origin (0, 0, 0) and direction (0, 0, 0) "
                            "must be finite and the direction not zero; nothing was cast",
                            "PhysicsWorld::Raycast(): maxDistance -1 is not 0 or more; "
                            "pass infinity for an unlimited ray"));
}

}  // namespace
