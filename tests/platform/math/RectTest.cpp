/*
 * Checks a 2D rectangle held as a minimum corner and a size: which points it contains, when two
 * overlap, and how its corners are set and moved. The edge rules let rectangles sit side by side,
 * because a point on a shared edge belongs to just one of them and touching does not count as
 * overlap.
 */
#include "platform/math/Rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "MathExpect.h"

namespace {

using Engine::Rect;
using MathTesting::Near;

TEST(RectTest, ContainsIncludesLeftAndBottomEdgesOnly) {
    // Covers x -1..1 and y -0.5..0.5. The upper ends are excluded, so a corner such as (-1, 0.5)
    // is outside although its x is on the left edge.
    const Rect surface(-1, -0.5f, 2, 1);  // a 2 x 1 m surface centred on its origin
    struct Case {
        glm::vec2 point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{-1, -0.5f}, true},  {{-1, 0}, true},     {{0, -0.5f}, true},  {{0.99f, 0.49f}, true},
        {{1, 0}, false},      {{0, 0.5f}, false},  {{1, 0.5f}, false},  {{-1.01f, 0}, false},
        {{0, -0.51f}, false}, {{-1, 0.5f}, false}, {{1, -0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(surface.Contains(c.point), c.inside);
    }
}

TEST(RectTest, OverlapsIsStrictSoTouchingFootprintsDoNotOverlap) {
    const Rect cabinet(0, 0, 1, 1);
    struct Case {
        Rect other;
        bool overlaps;
    };
    const std::vector<Case> cases = {
        {Rect(1, 0, 1, 1), false},       // side by side, touching edges
        {Rect(0, 1, 1, 1), false},       // stacked, touching edges
        {Rect(1, 1, 1, 1), false},       // touching corners
        {Rect(0.9995f, 0, 1, 1), true},  // overlapping by half a millimetre
        {Rect(-0.5f, 0.25f, 1, 0.5f), true}, {Rect(0.25f, 0.25f, 0.5f, 0.5f), true},  // inside
        {Rect(-1, -1, 3, 3), true},                                                   // around
        {Rect(1.5f, 0, 1, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other.x << ", " << c.other.y);
        EXPECT_EQ(cabinet.Overlaps(c.other), c.overlaps);
        // Overlap must not depend on which rectangle is asked, so the swapped call expects the
        // same answer.
        EXPECT_EQ(c.other.Overlaps(cabinet), c.overlaps);
    }
}

TEST(RectTest, MinMaxRectSetAndMovedByDescribeTheSameCorners) {
    // MinMaxRect takes two corners, while the constructor takes a corner and a size: width is 3 -
    // (-1) = 4 and height is 5 - 2 = 3.
    const Rect r = Rect::MinMaxRect(-1, 2, 3, 5);
    EXPECT_EQ(r, Rect(-1, 2, 4, 3));
    EXPECT_FLOAT_EQ(r.xMax(), 3);
    EXPECT_FLOAT_EQ(r.yMax(), 5);
    EXPECT_TRUE(Near(r.center(), {1, 3.5f}));

    Rect set;
    set.Set(-1, 2, 4, 3);
    EXPECT_EQ(set, r);
    // MovedBy shifts the corner to (-1 + 1, 2 - 2) and keeps the size.
    EXPECT_EQ(r.MovedBy({1, -2}), Rect(0, 0, 4, 3));
    // Evaluated at compile time, so the build breaks if these functions stop being constexpr.
    static_assert(Rect::MinMaxRect(0, 0, 2, 1).size() == glm::vec2(2, 1));
}

}  // namespace
