/*
 * Checks ray hits against a plane and the signed distances, projections and side tests measured
 * from it. The raycast tests share one wall, rebuilt by the fixture for each test. Raycast returns
 * whether the plane lies ahead and also writes a distance on a miss, so both results are checked.
 */
#include "platform/math/Plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MathExpect.h"

namespace {

using Engine::Plane;
using Engine::Ray;
using MathTesting::Near;

// A wall 5 m ahead of the origin, facing back towards it, as a room's far wall would.
struct PlaneRaycastTest : ::testing::Test {
    // Takes the normal and then a point on the plane.
    Plane wall{glm::vec3(0, 0, -1), glm::vec3(0, 0, 5)};
};

TEST_F(PlaneRaycastTest, RaysThatReachThePlaneHitItFromEitherSide) {
    struct Case {
        Ray ray;
        float enter;
        glm::vec3 point;
    };
    // Ray normalises its direction, so enter is a length in metres: (0,0,-3) still gives 5, and
    // the diagonal ray travels 5 * sqrt(2) to reach z 5.
    const std::vector<Case> cases = {
        {Ray({0, 0, 0}, {0, 0, 1}), 5, {0, 0, 5}},
        {Ray({0, 0, 0}, {0, 1, 1}), 5 * std::sqrt(2.0f), {0, 5, 5}},
        {Ray({1, 2, 10}, {0, 0, -3}), 5, {1, 2, 5}},  // from behind the wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MathTesting::Text(c.ray.direction));
        float enter = -1;
        ASSERT_TRUE(wall.Raycast(c.ray, enter));
        EXPECT_NEAR(enter, c.enter, 1e-4);
        EXPECT_TRUE(Near(c.ray.GetPoint(enter), c.point));
    }
}

TEST_F(PlaneRaycastTest, ParallelRaysMissWithEnterZero) {
    // Starting from -1 shows that Raycast itself writes the 0 on a miss.
    float enter = -1;
    EXPECT_FALSE(wall.Raycast(Ray({0, 0, 0}, {1, 0, 0}), enter));
    EXPECT_EQ(enter, 0);
    enter = -1;
    EXPECT_FALSE(wall.Raycast(Ray({0, 0, 5}, {0, 1, 0}), enter));  // lying in the plane
    EXPECT_EQ(enter, 0);
}

TEST_F(PlaneRaycastTest, RaysPointingAwayMissWithTheDistanceBehindThem) {
    float enter = 0;
    EXPECT_FALSE(wall.Raycast(Ray({0, 0, 0}, {0, 0, -1}), enter));
    // The plane is 5 behind the ray, hence the negative distance along its direction.
    EXPECT_NEAR(enter, -5, 1e-5);
    // A distance of 0 counts as a miss, so only planes strictly ahead are hit.
    EXPECT_FALSE(wall.Raycast(Ray({0, 0, 5}, {0, 0, 1}), enter));  // starting on the plane
    EXPECT_EQ(enter, 0);
}

TEST(PlaneTest, ZeroDirectionRaysHitNothing) {
    // A zero direction stays zero instead of becoming NaN, and then behaves like a parallel ray.
    const Ray ray({0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(Near(ray.direction, {0, 0, 0}));
    float enter = -1;
    EXPECT_FALSE(Plane(glm::vec3(0, 1, 0), glm::vec3(0, -1, 0)).Raycast(ray, enter));
    EXPECT_EQ(enter, 0);
}

TEST(PlaneTest, DistancesAndSidesFollowTheNormal) {
    // A shelf top 2 m up; the normal is given unnormalised.
    const Plane shelf(glm::vec3(0, 2, 0), glm::vec3(7, 2, -3));
    EXPECT_TRUE(Near(shelf.normal, {0, 1, 0}));
    // The stored distance is minus the dot product of the unit normal and the point, here -(1 *
    // 2). A point's signed distance is its dot product with the normal plus this, so y 5 gives 5 -
    // 2 = 3.
    EXPECT_FLOAT_EQ(shelf.distance, -2);
    EXPECT_FLOAT_EQ(shelf.GetDistanceToPoint({3, 5, 1}), 3);
    EXPECT_FLOAT_EQ(shelf.GetDistanceToPoint({3, -1, 1}), -3);
    EXPECT_TRUE(Near(shelf.ClosestPointOnPlane({3, 5, 1}), {3, 2, 1}));
    EXPECT_TRUE(Near(shelf.ClosestPointOnPlane({3, -1, 1}), {3, 2, 1}));
    EXPECT_TRUE(shelf.GetSide({0, 2.5f, 0}));
    EXPECT_FALSE(shelf.GetSide({0, 1.5f, 0}));
    // A point on the plane is not on the positive side.
    EXPECT_FALSE(shelf.GetSide({0, 2, 0}));

    // This constructor takes the normal and the stored distance directly.
    const Plane same(glm::vec3(0, 1, 0), -2.0f);
    EXPECT_EQ(same, shelf);
    EXPECT_TRUE(Near(Ray({0, 0, 0}, {0, 3, 4}).GetPoint(10), {0, 6, 8}));
}

}  // namespace
