/*
 * Checks how a surface turns rays and world points into its own two-dimensional coordinates, how
 * one surface is chosen for a ray, and how surfaces relate to the products they belong to or
 * carry. The geometric tests build bare surfaces at hand-picked positions, so each expected number
 * can be worked out on paper; the others instantiate templates through the shared scene. A raycast
 * reports where the ray meets the plane even when that point lies outside the rectangle, and the
 * best-match choice rests on this distinction between a hit and a miss.
 */
#include "core/Surface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SurfaceScene.h"
#include "core/SurfaceExtensions.h"
#include "platform/math/Rotation.h"
#include "support/LogCapture.h"

namespace {

using StandardConfigurator::Surface;
using StandardConfigurator::SurfaceExtensions;
using StandardConfigurator::SurfaceHit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SurfaceTest = Testing::SurfaceScene;

// A bare surface facing +Z (towards the camera's view direction) at `position`.
Surface& MakeSurface(Engine::World& world, const glm::vec3& position, glm::vec2 size) {
    Engine::SceneObject& object = world.CreateObject("Surface");
    object.transform.SetLocalPosition(position);
    auto& surface = object.AddComponent<Surface>();
    surface.size = size;
    return surface;
}

struct RaycastCase {
    const char* name;
    glm::vec2 aim;  // where a ray along +Z crosses the surface's plane, in its coordinates
    bool inBounds;
    // Zero while in bounds; otherwise the signed half size on the one axis that was left, with the
    // other axis at 0.
    glm::vec2 clamped;
};

TEST_F(SurfaceTest, RaycastClampsOnlyTheCoordinateThatLeftTheRectangle) {
    // 2 m wide, 1 m high, centred at (0, 1, 0): extents (1, 0.5).
    Surface& surface = MakeSurface(world, {0, 1, 0}, {2, 1});
    const RaycastCase cases[] = {
        {"inside", {0.3f, 0.2f}, true, {0, 0}},
        {"on the right edge", {1.0f, 0.2f}, true, {0, 0}},
        {"on the bottom edge", {-0.4f, -0.5f}, true, {0, 0}},
        {"right of it", {1.5f, 0.2f}, false, {1, 0}},
        {"left of it", {-3.0f, 0.4f}, false, {-1, 0}},
        {"above it", {0.3f, 0.9f}, false, {0, 0.5f}},
        {"below it", {-0.6f, -2.0f}, false, {0, -0.5f}},
        {"beyond a corner: x wins", {-1.5f, 0.9f}, false, {-1, 0}},
    };
    for (const RaycastCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The surface is centred at y = 1, so adding 1 to the aim makes the ray cross the plane at
        // exactly that local point. Starting at z = -5 puts the plane at z = 0 a distance of 5
        // away.
        const Engine::Ray ray({c.aim.x, 1 + c.aim.y, -5}, {0, 0, 1});
        SurfaceHit hit;
        // True means only that the plane was reached; a point outside the rectangle also succeeds
        // and is told apart by inBounds.
        ASSERT_TRUE(surface.Raycast(ray, hit));
        EXPECT_EQ(hit.inBounds, c.inBounds);
        EXPECT_VEC2_NEAR(hit.pointUnclamped, c.aim, 1e-5f);
        EXPECT_VEC2_NEAR(hit.pointClamped, c.clamped, 1e-5f);
        EXPECT_NEAR(hit.enter, 5.0f, 1e-5f);
    }
}

TEST_F(SurfaceTest, RaycastThatCannotReachThePlaneFailsWithAZeroHit) {
    Surface& surface = MakeSurface(world, {0, 0, 0}, {2, 1});
    const Engine::Ray rays[] = {
        {{0, 0, -5}, {0, 0, -1}},  // pointing away
        {{0, 0, -5}, {1, 0, 0}},   // parallel
    };
    for (const Engine::Ray& ray : rays) {
        // Filled with junk so that a failed raycast must overwrite each field, not just leave a
        // fresh hit untouched.
        SurfaceHit hit{true, {7, 7}, {7, 7}, 7};
        EXPECT_FALSE(surface.Raycast(ray, hit));
        EXPECT_FALSE(hit.inBounds);
        EXPECT_EQ(hit.pointUnclamped, glm::vec2(0, 0));
        EXPECT_EQ(hit.pointClamped, glm::vec2(0, 0));
        EXPECT_EQ(hit.enter, 0.0f);
    }
}

TEST_F(SurfaceTest, CoordinatesFollowTheSurfacesRightAndUpAxes) {
    // A side wall whose right axis runs along world -Z and whose normal is world +X.
    Surface& surface = MakeSurface(world, {2, 1, 0.5f}, {3, 2});
    // Turned by 90 degrees about y, so that x and z errors show up; an unrotated surface would
    // hide swapped axes.
    surface.GetTransform().SetLocalRotation(Engine::Rotation::FromEuler({0, 90, 0}));

    // From the centre (2, 1, 0.5), 0.5 along the right axis takes z to 0 and 0.25 along up takes y
    // to 1.25.
    const glm::vec3 point = surface.LocalToWorld({0.5f, 0.25f});
    EXPECT_NEAR(point.x, 2, 1e-5);
    EXPECT_NEAR(point.y, 1.25f, 1e-5);
    EXPECT_NEAR(point.z, 0.0f, 1e-5);
    // Distance off the plane is dropped.
    EXPECT_VEC2_NEAR(surface.WorldToLocal(point + glm::vec3(0.7f, 0, 0)), glm::vec2(0.5f, 0.25f),
                     1e-5f);

    // The same point again, now reached from x = 0 along +X, which gives a distance of 2.
    SurfaceHit hit;
    ASSERT_TRUE(surface.Raycast(Engine::Ray({0, 1.25f, 0}, {1, 0, 0}), hit));
    EXPECT_VEC2_NEAR(hit.pointUnclamped, glm::vec2(0.5f, 0.25f), 1e-5f);
    EXPECT_NEAR(hit.enter, 2, 1e-5);
    // The rectangle is in the surface's own coordinates, so neither position nor rotation appears
    // in it: half of 3 x 2 on each side of the origin.
    EXPECT_EQ(surface.ToRect(), Engine::Rect(-1.5f, -1, 3, 2));
}

struct BestMatchCase {
    const char* name;
    std::vector<glm::vec3> positions;  // each surface 1 x 1, facing +Z
    int expected;                      // index into positions, -1 for none
};

TEST_F(SurfaceTest, GetBestMatchPrefersHitsThenNearnessThenTheSmallestMiss) {
    // The ray runs along +Z through the world origin's x and y.
    const Engine::Ray ray({0, 0, -5}, {0, 0, 1});
    // With half sizes of 0.5, a surface is hit when its x and y lie within 0.5 of zero. In the
    // equal-miss case both score 0.5 although their depths differ, so depth does not break a tie
    // between misses.
    const BestMatchCase cases[] = {
        {"empty list", {}, -1},
        {"two hits: the nearer wins", {{0, 0, 2}, {0, 0, 1}}, 1},
        {"two hits: the nearer wins, either order", {{0, 0, 1}, {0, 0, 2}}, 0},
        {"a hit beats a nearer miss", {{3, 0, -1}, {0, 0, 4}}, 1},
        {"a miss does not replace a hit", {{0, 0, 4}, {0.6f, 0, -1}}, 0},
        // Scores: 2 - 0.5 = 1.5 for the first, 1 - 0.5 = 0.5 for the second.
        {"two misses: the smaller clamped distance wins", {{0, 2, 0}, {1, 0, 3}}, 1},
        {"two misses, either order", {{1, 0, 3}, {0, 2, 0}}, 0},
        {"equal hits keep the earlier", {{0.2f, 0, 1}, {-0.2f, 0, 1}}, 0},
        {"equal misses keep the earlier", {{1, 0, 1}, {-1, 0, 2}}, 0},
        {"a plane behind the ray is no candidate", {{0, 0, -6}}, -1},
    };
    for (const BestMatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Surfaces of earlier cases stay in the world; only the list handed over here takes part
        // in the choice.
        std::vector<Surface*> surfaces;
        for (const glm::vec3& position : c.positions) {
            surfaces.push_back(&MakeSurface(world, position, {1, 1}));
        }
        Surface* expected = c.expected < 0 ? nullptr : surfaces[c.expected];
        EXPECT_EQ(SurfaceExtensions::GetBestMatch(surfaces, ray), expected);
    }
}

TEST_F(SurfaceTest, ASurfaceWithoutTypeWarnsOnItsFirstFrameOnly) {
    Testing::LogCapture log;
    Surface& untyped = AddSurface("surface_untyped");
    AddSurface("surface_wall");
    EXPECT_THAT(log.Warnings(), IsEmpty()) << "not before its first frame";
    // The second frame would expose a warning that repeats each frame.
    Frames(2);
    EXPECT_THAT(log.Warnings(), ElementsAre("SurfaceType not set"));
    // Counts entries of all levels, so the typed wall must stay silent as well.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_FALSE(untyped.surfaceType);
}

TEST_F(SurfaceTest, KnowsTheProductItBelongsTo) {
    Surface& wall = AddSurface("surface_wall");
    EXPECT_FALSE(wall.product) << "a room surface belongs to no product";
    StandardConfigurator::Product* table = Place("surface_table");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->surfaces().size(), 5u);
    for (const Engine::Ref<Surface>& top : table->surfaces()) {
        // The link must hold in both directions: the product lists the surface and the surface
        // points back to that product.
        EXPECT_EQ(top->product.Get(), table);
    }
}

TEST_F(SurfaceTest, CollidesWithAnythingTestsEveryRegisteredFootprintStrictly) {
    Surface& wall = AddSurface("surface_wall");
    // Footprint [-0.4, 0.4] x [0, 0.6].
    PlaceOn("surface_cabinet", wall, {0, 0});
    // Overlaps the footprint by 0.1 on each axis: x from 0.3 to 0.4 and y from 0.5 to 0.6.
    EXPECT_TRUE(wall.CollidesWithAnything(Engine::Rect(0.3f, 0.5f, 1, 1)));
    EXPECT_FALSE(wall.CollidesWithAnything(Engine::Rect(0.4f, 0, 1, 1))) << "touching";
    EXPECT_FALSE(wall.CollidesWithAnything(Engine::Rect(-1, 0.6f, 2, 1))) << "touching above";
    // This rectangle would overlap the cabinet's coordinates, but the cabinet is registered on the
    // wall, not on the floor.
    EXPECT_FALSE(AddSurface("surface_floor").CollidesWithAnything(Engine::Rect(0, 0, 1, 1)));
}

}  // namespace
