/*
 * Checks how an axis-aligned box grows, tests points and other boxes, clamps a point and follows a
 * matrix. The empty box recurs as a special state: the first point or box added replaces it,
 * adding it to another box changes nothing, and it stays empty when transformed. Most expected
 * positions go through Near to absorb rounding, while two of the merges are compared exactly.
 */
#include "platform/math/Bounds.h"

#include <gtest/gtest.h>

#include "MathExpect.h"
#include "platform/math/Matrix.h"
#include "platform/math/Rotation.h"

namespace {

using Engine::Bounds;
using MathTesting::Near;

TEST(BoundsTest, TheFirstEncapsulateReplacesTheEmptyBox) {
    Bounds box = Bounds::Empty();
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_FALSE(box.Contains({0, 0, 0}));

    box.Encapsulate(glm::vec3(1, 2, 3));
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_TRUE(Near(box.center, {1, 2, 3}));
    EXPECT_TRUE(Near(box.extents, {0, 0, 0}));
    EXPECT_TRUE(box.Contains({1, 2, 3}));

    // The three points span x -1..1, y 2..4 and z 3..7, so the centre is (0, 3, 5) and the size,
    // twice the extents, is (2, 2, 4).
    box.Encapsulate(glm::vec3(-1, 4, 3));
    box.Encapsulate(glm::vec3(0, 3, 7));
    EXPECT_TRUE(Near(box.Min(), {-1, 2, 3}));
    EXPECT_TRUE(Near(box.Max(), {1, 4, 7}));
    EXPECT_TRUE(Near(box.center, {0, 3, 5}));
    EXPECT_TRUE(Near(box.Size(), {2, 2, 4}));
}

TEST(BoundsTest, EncapsulatingBoxesIgnoresEmptyOnes) {
    const Bounds a = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
    const Bounds b = Bounds::FromMinMax({2, -1, 0}, {3, 0.5f, 0.5f});

    Bounds merged = a;
    merged.Encapsulate(b);
    EXPECT_TRUE(Near(merged.Min(), {0, -1, 0}));
    EXPECT_TRUE(Near(merged.Max(), {3, 1, 1}));

    Bounds fromEmpty = Bounds::Empty();
    fromEmpty.Encapsulate(b);
    EXPECT_EQ(fromEmpty, b);

    Bounds unchanged = a;
    unchanged.Encapsulate(Bounds::Empty());
    EXPECT_EQ(unchanged, a);

    // The default box is a real one, a point at the origin, not the empty one.
    Bounds fromDefault;
    fromDefault.Encapsulate(glm::vec3(2, 2, 2));
    EXPECT_TRUE(Near(fromDefault.Min(), {0, 0, 0}));
}

TEST(BoundsTest, ContainsAndIntersectsIncludeFaces) {
    // The second argument is the full size, not the half extents.
    const Bounds room(glm::vec3(0, 1, 0), glm::vec3(4, 2, 6));  // x -2..2, y 0..2, z -3..3
    EXPECT_TRUE(room.Contains({2, 0, -3}));
    EXPECT_TRUE(room.Contains({0, 1, 0}));
    EXPECT_FALSE(room.Contains({2.001f, 1, 0}));
    EXPECT_FALSE(room.Contains({0, -0.001f, 0}));

    EXPECT_TRUE(room.Intersects(Bounds::FromMinMax({2, 0, 0}, {3, 1, 1})));  // shared face
    EXPECT_TRUE(room.Intersects(Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1})));
    EXPECT_TRUE(room.Intersects(Bounds::FromMinMax({-9, -9, -9}, {9, 9, 9})));  // encloses
    EXPECT_FALSE(room.Intersects(Bounds::FromMinMax({2.1f, 0, 0}, {3, 1, 1})));
    EXPECT_FALSE(room.Intersects(Bounds::FromMinMax({0, 0, 3.5f}, {1, 1, 4})));
    // The empty box overlaps nothing here, whichever side of the call it is on.
    EXPECT_FALSE(room.Intersects(Bounds::Empty()));
    EXPECT_FALSE(Bounds::Empty().Intersects(room));
}

TEST(BoundsTest, ClosestPointHoldsAPointInsideTheBox) {
    const Bounds panBounds(glm::vec3(0, 1, 0), glm::vec3(4, 2, 6));
    EXPECT_TRUE(Near(panBounds.ClosestPoint({5, 1, 0}), {2, 1, 0}));
    // Each axis clamps on its own: x from -5 to -2, y from 3 to 2, z from -9 to -3.
    EXPECT_TRUE(Near(panBounds.ClosestPoint({-5, 3, -9}), {-2, 2, -3}));
    EXPECT_TRUE(Near(panBounds.ClosestPoint({0.5f, 0.5f, 0.5f}), {0.5f, 0.5f, 0.5f}));
    // With no box to clamp to, the point comes back unchanged.
    EXPECT_TRUE(Near(Bounds::Empty().ClosestPoint({5, 1, 0}), {5, 1, 0}));
}

TEST(BoundsTest, TransformedEnclosesTheRotatedScaledBox) {
    const Bounds box(glm::vec3(1, 0, 0), glm::vec3(2, 4, 6));
    const glm::quat yaw90 = Engine::Rotation::FromEuler({0, 90, 0});
    const Bounds quarter = box.Transformed(Engine::Matrix::TRS({0, 0, 10}, yaw90, {1, 1, 1}));
    // The yaw takes +x to -z, so the centre (1, 0, 0) turns to (0, 0, -1) and then moves to z 9.
    // The half extents (1, 2, 3) swap x and z.
    EXPECT_TRUE(Near(quarter.center, {0, 0, 9}));
    EXPECT_TRUE(Near(quarter.extents, {3, 2, 1}));

    const glm::quat yaw45 = Engine::Rotation::FromEuler({0, 45, 0});
    const Bounds diagonal = box.Transformed(Engine::Matrix::TRS({0, 0, 0}, yaw45, {2, 1, 1}));
    // Scaled x half extent 2 and z half extent 3 both project onto x and z at 45 degrees.
    const float spread = (2 + 3) * 0.70710678f;
    EXPECT_TRUE(Near(diagonal.extents, {spread, 2, spread}));
    EXPECT_TRUE(Bounds::Empty().Transformed(glm::mat4(1.0f)).IsEmpty());
}

}  // namespace
