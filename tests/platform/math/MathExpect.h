/*
 * Supplies comparison helpers that return a gtest AssertionResult, so a test wraps them in
 * EXPECT_TRUE and a failure prints the values involved. The Text overloads format vectors and
 * quaternions for those messages and for traces. The functions are inline because several test
 * sources include this header.
 */
#pragma once
// Float comparisons for the math tests: vectors within a tolerance, rotations as turns (q and -q
// are the same rotation).

#include <gtest/gtest.h>

#include <cmath>
#include <glm/ext/quaternion_float.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <sstream>
#include <string>

namespace MathTesting {

// An absolute tolerance, not a relative one. Neighbouring floats above 1024 are already further
// apart than this, so comparisons of large coordinates need a wider value passed in.
inline constexpr float kTolerance = 1e-4f;

inline std::string Text(const glm::vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline std::string Text(const glm::quat& q) {
    std::ostringstream out;
    out << "quat(w " << q.w << ", x " << q.x << ", y " << q.y << ", z " << q.z << ")";
    return out.str();
}

inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected,
                                       float tolerance = kTolerance) {
    const glm::vec3 d = glm::abs(actual - expected);
    // A NaN component makes its comparison false, so the result is a failure.
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Text(actual) << " is not within " << tolerance << " of " << Text(expected);
}

inline ::testing::AssertionResult Near(const glm::vec2& actual, const glm::vec2& expected,
                                       float tolerance = kTolerance) {
    // Padding both sides with the same z adds no difference; the failure text then shows three
    // components.
    return Near(glm::vec3(actual, 0.0f), glm::vec3(expected, 0.0f), tolerance);
}

// The same turn: the quaternions are equal up to sign, component by component.
inline ::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected,
                                               float tolerance = kTolerance) {
    // The largest component error is kept separately for q and for -q, so one sign must fit all
    // four components. For w 1 against w -1 with the rest zero, same is 2 and opposite is 0, which
    // passes.
    float same = 0.0f;
    float opposite = 0.0f;
    for (int i = 0; i < 4; ++i) {
        same = std::fmax(same, std::fabs(actual[i] - expected[i]));
        opposite = std::fmax(opposite, std::fabs(actual[i] + expected[i]));
    }
    if (std::fmin(same, opposite) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Text(actual) << " is not the same rotation as " << Text(expected);
}

// Angles in degrees that agree modulo 360.
inline ::testing::AssertionResult SameAngles(const glm::vec3& actual, const glm::vec3& expected,
                                             float tolerance = kTolerance) {
    // Compares axis by axis, so two different Euler triples that describe one rotation still fail
    // here; SameRotation is the check for that.
    for (int i = 0; i < 3; ++i) {
        // The remainder is taken to the nearest multiple of 360 and lies in -180..180: 359 against
        // 0 leaves -1, where fmod would leave 359.
        const float d = std::remainder(actual[i] - expected[i], 360.0f);
        if (std::fabs(d) > tolerance) {
            return ::testing::AssertionFailure()
                   << Text(actual) << " are not the angles " << Text(expected) << " (mod 360)";
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(const glm::mat4& actual, const glm::mat4& expected,
                                       float tolerance = kTolerance) {
    // glm indexes the column first, so translation sits at [3][0..2]. The first element out of
    // tolerance ends the search and is the one reported.
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (std::fabs(actual[column][row] - expected[column][row]) > tolerance) {
                return ::testing::AssertionFailure()
                       << "element [" << column << "][" << row << "] is " << actual[column][row]
                       << ", expected " << expected[column][row];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace MathTesting
