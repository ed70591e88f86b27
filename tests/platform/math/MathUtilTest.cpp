/*
 * Checks the scalar helpers for interpolation, wrapping, angles, stepping and float comparison,
 * mostly at the edges of their ranges. The wider tests are tables of ThreeArgs rows run in a loop,
 * with SCOPED_TRACE naming the row that failed. Angle results use an absolute tolerance, since
 * wrapping by 360 costs precision.
 */
#include "platform/math/MathUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace MathUtil = Engine::MathUtil;

// One table row: up to three inputs and the result. Tables for two-argument functions leave c at 0
// and do not read it.
struct ThreeArgs {
    float a;
    float b;
    float c;
    float expected;
};

TEST(MathUtilTest, InverseLerpIsClampedAndZeroForACollapsedRange) {
    // A descending range works too: 2.5 in 10..0 is (2.5 - 10) / (0 - 10) = 0.75. A collapsed
    // range has no width to divide by, so it gives 0 even for 7 in 3..3.
    const std::vector<ThreeArgs> cases = {
        {0, 10, 5, 0.5f}, {10, 0, 2.5f, 0.75f}, {0, 10, -5, 0},     {0, 10, 15, 1},
        {3, 3, 3, 0},     {3, 3, 7, 0},         {1, 8, 4.5f, 0.5f},
    };
    for (const ThreeArgs& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.c);
        EXPECT_FLOAT_EQ(MathUtil::InverseLerp(c.a, c.b, c.c), c.expected);
    }
}

TEST(MathUtilTest, LerpClampsTAndLerpUnclampedDoesNot) {
    EXPECT_FLOAT_EQ(MathUtil::Lerp(1, 8, 0.5f), 4.5f);
    EXPECT_FLOAT_EQ(MathUtil::Lerp(1, 8, 1.5f), 8);
    EXPECT_FLOAT_EQ(MathUtil::Lerp(1, 8, -1), 1);
    EXPECT_FLOAT_EQ(MathUtil::LerpUnclamped(1, 8, 1.5f), 11.5f);
    EXPECT_FLOAT_EQ(MathUtil::Clamp(-81, -80, 80), -80);
    EXPECT_FLOAT_EQ(MathUtil::Clamp(81, -80, 80), 80);
    EXPECT_FLOAT_EQ(MathUtil::Clamp01(0.25f), 0.25f);
}

TEST(MathUtilTest, RepeatWrapsIntoTheLength) {
    // Negative values wrap upwards: -10 becomes 350. Whole multiples give 0, not the length, and
    // 5.5 in 2 leaves 5.5 - 4 = 1.5.
    const std::vector<ThreeArgs> cases = {
        {370, 360, 0, 10},  {-10, 360, 0, 350}, {720, 360, 0, 0}, {-360, 360, 0, 0},
        {5.5f, 2, 0, 1.5f}, {3, 0, 0, 0},  // a length that is not positive gives 0
    };
    for (const ThreeArgs& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " in " << c.b);
        EXPECT_FLOAT_EQ(MathUtil::Repeat(c.a, c.b), c.expected);
    }
}

TEST(MathUtilTest, DeltaAngleIsTheShortestSignedTurn) {
    // A half turn comes out as +180 whichever way it is written, so 0 to -180 gives 180. From 10
    // to 350 the raw 340 becomes -20.
    const std::vector<ThreeArgs> cases = {
        {10, 350, 0, -20}, {350, 10, 0, 20}, {0, 180, 0, 180},  {0, -180, 0, 180},
        {720, 30, 0, 30},  {0, 540, 0, 180}, {-90, 90, 0, 180}, {45, 44, 0, -1},
    };
    for (const ThreeArgs& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b);
        EXPECT_NEAR(MathUtil::DeltaAngle(c.a, c.b), c.expected, 1e-4);
    }
}

TEST(MathUtilTest, LerpAngleGoesTheShortWayAcrossZero) {
    // The result starts from the first angle and is not wrapped afterwards: 350 + 20 * 0.5 = 360,
    // and 0 to 270 goes by -90 to -45. The factor is clamped, so 2 stops at 90.
    const std::vector<ThreeArgs> cases = {
        {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0},      {0, 270, 0.5f, -45},
        {0, 90, 2, 90},       {170, -170, 0.25f, 175}, {30, 30, 0.5f, 30},
    };
    for (const ThreeArgs& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b << " at " << c.c);
        EXPECT_NEAR(MathUtil::LerpAngle(c.a, c.b, c.c), c.expected, 1e-4);
    }
}

TEST(MathUtilTest, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(MathUtil::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(MathUtil::MoveTowards(10, 0, 3), 7);
    EXPECT_FLOAT_EQ(MathUtil::MoveTowards(0, 10, 30), 10);
    EXPECT_FLOAT_EQ(MathUtil::MoveTowards(9.5f, 10, 1), 10);
}

TEST(MathUtilTest, ApproximatelyIsRelativeToMagnitudeAndSignOfZeroIsPositive) {
    EXPECT_TRUE(MathUtil::Approximately(1, 1 + 1e-7f));
    EXPECT_TRUE(MathUtil::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(MathUtil::Approximately(1, 1.001f));
    // A difference of 1 at a million is one part in a million and passes; 100 is one part in ten
    // thousand and does not.
    EXPECT_TRUE(MathUtil::Approximately(1e6f, 1e6f + 1));
    EXPECT_FALSE(MathUtil::Approximately(1e6f, 1e6f + 100));
    EXPECT_TRUE(MathUtil::Approximately(1, 1.001f, 1e-2f));
    EXPECT_FALSE(MathUtil::Approximately(0, 1e-3f));

    EXPECT_EQ(MathUtil::Sign(0), 1);
    // Negative zero compares equal to zero, so it takes the positive result as well.
    EXPECT_EQ(MathUtil::Sign(-0.0f), 1);
    EXPECT_EQ(MathUtil::Sign(2.5f), 1);
    EXPECT_EQ(MathUtil::Sign(-1e-8f), -1);
}

}  // namespace
