/*
 * Checks the quaternion helpers of Engine::Rotation against results worked out by hand: Euler
 * angles in degrees to and from quaternions, look, axis and from-to rotations, the angle between
 * two rotations, and stepped or interpolated turns. Several tests walk a table of cases, with
 * SCOPED_TRACE naming the case in a failure. Later tests build their expected values with
 * FromEuler and AngleAxis, so an error in FromEuler, which the first test pins with plain vectors,
 * can surface in many of them. Quaternions are compared through SameRotation, since q and -q turn
 * vectors alike.
 */
#include "platform/math/Rotation.h"

#include <gtest/gtest.h>

#include <vector>

#include "MathExpect.h"

namespace {

namespace Rotation = Engine::Rotation;
using MathTesting::Near;
using MathTesting::SameAngles;
using MathTesting::SameRotation;

// The axes of the space: +X right, +Y up and +Z forward, so a view looks along +Z and not along
// the -Z usual in OpenGL.
const glm::vec3 kRight(1, 0, 0);
const glm::vec3 kUp(0, 1, 0);
const glm::vec3 kForward(0, 0, 1);

// euler holds pitch about X, yaw about Y and roll about Z, in degrees; world is where the vector
// local has to end up after the turn.
struct EulerCase {
    glm::vec3 euler;
    glm::vec3 local;
    glm::vec3 world;
};

TEST(RotationTest, EulerAnglesRollThenPitchThenYaw) {
    // The cases with one angle fix the sign of each axis: a pitch of 30 takes forward to (0, -sin
    // 30, cos 30), so a positive pitch looks down. The cases with two angles fix the order, since
    // swapping the two turns would give another vector.
    const std::vector<EulerCase> cases = {
        {{90, 0, 0}, kForward, {0, -1, 0}},
        {{90, 0, 0}, kUp, {0, 0, 1}},
        {{0, 90, 0}, kForward, {1, 0, 0}},
        {{0, 0, 90}, kRight, {0, 1, 0}},
        {{30, 0, 0}, kForward, {0, -0.5f, 0.8660254f}},
        // Pitch before yaw: up tips forward, then the yaw swings forward to the right.
        {{90, 90, 0}, kUp, {1, 0, 0}},
        // Roll before pitch: right rolls to up, then the pitch tips up to forward.
        {{90, 0, 90}, kRight, {0, 0, 1}},
        // Roll before yaw: right rolls to up, which the yaw leaves alone.
        {{0, 90, 90}, kRight, {0, 1, 0}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(MathTesting::Text(c.euler) + " applied to " + MathTesting::Text(c.local));
        EXPECT_TRUE(Near(Rotation::FromEuler(c.euler) * c.local, c.world));
    }
}

TEST(RotationTest, EulerAnglesRoundTripAwayFromGimbalLock) {
    // The pitches stay less than 90 degrees from level (275 is -85), where the authored angles can
    // be recovered; a pitch of 100 would come back as 80 with yaw and roll turned by 180.
    const std::vector<glm::vec3> angles = {{0, 0, 0},      {10, 20, 30},   {350, 45, 0},
                                           {80, 200, 300}, {275, 10, 355}, {0, 180, 0},
                                           {45, 315, 90},  {0, 0, 180}};
    for (const glm::vec3& euler : angles) {
        SCOPED_TRACE(MathTesting::Text(euler));
        const glm::vec3 shown = Rotation::ToEuler(Rotation::FromEuler(euler));
        EXPECT_TRUE(SameAngles(shown, euler));
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a full turn has to come back as 0, so 360 itself fails.
            EXPECT_GE(shown[i], 0.0f);
            EXPECT_LT(shown[i], 360.0f);
        }
    }
}

TEST(RotationTest, ToEulerShowsEquivalentAnglesTheWayAuthoringToolsDo) {
    struct Case {
        glm::vec3 authored;
        glm::vec3 shown;
    };
    // Angles are brought into range by whole turns: -10 becomes 350 and 370 becomes 10. At pitch
    // 90 roll works against yaw, so 30 and 40 merge into a yaw of 30 - 40 = -10, shown as 350; at
    // pitch 270 they add up, 10 + 20 = 30.
    const std::vector<Case> cases = {
        {{-10, -90, 370}, {350, 270, 10}},
        // A pitch past the vertical is shown as the pitch back from it, turned half way round.
        {{100, 0, 0}, {80, 180, 180}},
        // At gimbal lock roll and yaw turn about the same axis: roll is shown as 0.
        {{90, 30, 40}, {90, 350, 0}},
        {{270, 10, 20}, {270, 30, 0}},
        {{90, 30, 0}, {90, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MathTesting::Text(c.authored));
        const glm::quat q = Rotation::FromEuler(c.authored);
        const glm::vec3 shown = Rotation::ToEuler(q);
        EXPECT_TRUE(Near(shown, c.shown, 1e-2f));
        // Even where the numbers differ from the authored ones, they must rebuild the same
        // rotation.
        EXPECT_TRUE(SameRotation(Rotation::FromEuler(shown), q));
    }
}

TEST(RotationTest, LookRotationOfTheSixAxisDirections) {
    struct Case {
        glm::vec3 forward;
        glm::vec3 euler;
        glm::vec3 up;
    };
    // Straight up and straight down are parallel to the hint, which then says nothing about roll.
    // The expected result is the plain pitch of 270 or 90, which leaves up at -Z or +Z.
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 0, 0}, kUp},          {{0, 0, -1}, {0, 180, 0}, kUp},
        {{1, 0, 0}, {0, 90, 0}, kUp},         {{-1, 0, 0}, {0, 270, 0}, kUp},
        {{0, 1, 0}, {270, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {90, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("forward " + MathTesting::Text(c.forward));
        const glm::quat q = Rotation::LookRotation(c.forward, kUp);
        EXPECT_TRUE(Near(q * kForward, c.forward));
        EXPECT_TRUE(Near(q * kUp, c.up));
        EXPECT_TRUE(SameRotation(q, Rotation::FromEuler(c.euler)));
    }
}

TEST(RotationTest, LookRotationKeepsUpAsCloseToTheHintAsPossible) {
    // The direction is about 4.24 long, so its length must not affect the result.
    EXPECT_TRUE(SameRotation(Rotation::LookRotation({3, 0, 3}), Rotation::FromEuler({0, 45, 0})));
    // Looking down at 45 degrees: up tilts forward, towards the view direction's horizontal.
    const glm::quat down = Rotation::LookRotation({0, -1, 1});
    EXPECT_TRUE(SameRotation(down, Rotation::FromEuler({45, 0, 0})));
    EXPECT_TRUE(Near(down * kUp, {0, 0.7071068f, 0.7071068f}));
    // A leaning up hint rolls the view: +Y goes to the hint's part across the forward axis.
    const glm::quat rolled = Rotation::LookRotation(kForward, {1, 1, 0});
    EXPECT_TRUE(Near(rolled * kUp, {0.7071068f, 0.7071068f, 0}));
    // 315 is a roll of -45: a positive roll would lean up towards -X, while this hint leans
    // towards +X.
    EXPECT_TRUE(SameAngles(Rotation::ToEuler(rolled), {0, 0, 315}));
}

TEST(RotationTest, DegenerateDirectionsGiveTheIdentity) {
    // A zero vector has no direction, and dividing by its length would fill the quaternion with
    // NaN, so the identity stands in.
    const glm::quat identity = Rotation::Identity();
    EXPECT_TRUE(SameRotation(Rotation::LookRotation({0, 0, 0}), identity));
    EXPECT_TRUE(SameRotation(Rotation::AngleAxis(90, {0, 0, 0}), identity));
    EXPECT_TRUE(SameRotation(Rotation::FromToRotation({0, 0, 0}, kUp), identity));
    // A zero up hint behaves like an up parallel to forward.
    EXPECT_TRUE(SameRotation(Rotation::LookRotation({0, 0, -1}, {0, 0, 0}),
                             Rotation::FromEuler({0, 180, 0})));
}

TEST(RotationTest, AngleAxisNormalisesTheAxisAndFromToTurnsTheShortestWay) {
    // With the axis left at length 2 the quaternion would be (cos 45, 0, 2 sin 45, 0), which is
    // not of unit length.
    EXPECT_TRUE(SameRotation(Rotation::AngleAxis(90, {0, 2, 0}), Rotation::FromEuler({0, 90, 0})));
    EXPECT_TRUE(
        SameRotation(Rotation::FromToRotation(kForward, {2, 0, 0}), Rotation::AngleAxis(90, kUp)));
    const glm::quat tilt = Rotation::FromToRotation({1, 1, 0}, {0, 1, 0});
    EXPECT_NEAR(Rotation::Angle(Rotation::Identity(), tilt), 45, 1e-3);
    EXPECT_TRUE(Near(tilt * glm::vec3(0, 0, 1), {0, 0, 1}));  // the axis is across both
    // Opposite horizontal directions turn half way round the vertical.
    const glm::quat halfTurn = Rotation::FromToRotation(kRight, {-1, 0, 0});
    EXPECT_TRUE(Near(halfTurn * kRight, {-1, 0, 0}));
    EXPECT_TRUE(Near(halfTurn * kUp, kUp));
    // For a vertical pair the axis is left open; just the end point of the turn is checked.
    const glm::quat flip = Rotation::FromToRotation(kUp, {0, -1, 0});
    EXPECT_TRUE(Near(flip * kUp, {0, -1, 0}));
}

TEST(RotationTest, AngleBetweenRotations) {
    struct Case {
        glm::quat a;
        glm::quat b;
        float degrees;
    };
    const glm::quat yaw90 = Rotation::AngleAxis(90, kUp);
    const glm::quat tilted = Rotation::AngleAxis(30, kRight);
    // 170 and -170 are 20 apart across 180, and a quaternion and its negative are 0 apart. For
    // 0.01 degrees the cosine of the half angle rounds to 1 in a float, so an arc cosine of the
    // dot product would give 0. The last pair shares its tilt, which must not count.
    const std::vector<Case> cases = {
        {Rotation::Identity(), yaw90, 90},
        {Rotation::AngleAxis(170, kUp), Rotation::AngleAxis(-170, kUp), 20},
        {yaw90, -yaw90, 0},
        {Rotation::Identity(), Rotation::AngleAxis(180, kRight), 180},
        {Rotation::Identity(), Rotation::AngleAxis(0.01f, kForward), 0.01f},
        {tilted, tilted * Rotation::AngleAxis(45, kUp), 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(Rotation::Angle(c.a, c.b), c.degrees, 1e-4);
        EXPECT_NEAR(Rotation::Angle(c.b, c.a), c.degrees, 1e-4);
    }
}

TEST(RotationTest, RotateTowardsStopsAtTheTarget) {
    const glm::quat from = Rotation::Identity();
    const glm::quat to = Rotation::AngleAxis(90, kUp);
    // The step is a limit in degrees: 30 of the 90 are turned, 120 would overshoot and so gives
    // the target, and 0 stays put.
    EXPECT_TRUE(SameRotation(Rotation::RotateTowards(from, to, 30), Rotation::AngleAxis(30, kUp)));
    EXPECT_TRUE(SameRotation(Rotation::RotateTowards(from, to, 120), to));
    EXPECT_TRUE(SameRotation(Rotation::RotateTowards(from, to, 0), from));
    // The shorter way round, whichever sign the target quaternion has.
    EXPECT_TRUE(SameRotation(Rotation::RotateTowards(from, -to, 30), Rotation::AngleAxis(30, kUp)));
}

TEST(RotationTest, InterpolationTakesTheShorterWayAndClampsT) {
    const glm::quat a = Rotation::Identity();
    const glm::quat b = Rotation::AngleAxis(90, kUp);
    const glm::quat half = Rotation::AngleAxis(45, kUp);
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, b, 0.5f), half));
    // If the sign of -b were not matched to a, the path would run the long 270 degrees round and
    // stand at yaw 225 half way.
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, -b, 0.5f), half));
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, b, 2.0f), b));
    // Normalised linear interpolation meets Slerp exactly at the middle, by symmetry; between
    // there and the ends the two drift apart slightly.
    EXPECT_TRUE(SameRotation(Rotation::Lerp(a, b, 0.5f), half));
    EXPECT_TRUE(SameRotation(Rotation::Lerp(a, -b, 0.5f), half));
    EXPECT_TRUE(SameRotation(Rotation::Lerp(a, b, -1.0f), a));
    // Across 0/360 of yaw: 350 to 10 passes through 0, not 180.
    const glm::quat across =
        Rotation::Slerp(Rotation::FromEuler({0, 350, 0}), Rotation::FromEuler({0, 10, 0}), 0.5f);
    EXPECT_TRUE(SameRotation(across, Rotation::Identity()));
}

}  // namespace
