#pragma once
// Approximate comparisons of glm vectors and read-back pixels for the rendering tests, with the
// values in the failure message.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Testing {

template <glm::length_t N>
std::string Describe(const glm::vec<N, float>& v) {
    std::ostringstream text;
    text << "(";
    for (glm::length_t i = 0; i < N; ++i) {
        text << (i ? ", " : "") << v[i];
    }
    text << ")";
    return text.str();
}

template <glm::length_t N>
::testing::AssertionResult Near(const glm::vec<N, float>& actual,
                                const glm::vec<N, float>& expected, float tolerance = 1e-4f) {
    for (glm::length_t i = 0; i < N; ++i) {
        if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
            return ::testing::AssertionFailure() << Describe(actual) << " is not within "
                                                 << tolerance << " of " << Describe(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

// A pixel read back from a picture, 0..255 per channel.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

inline std::string Describe(const Rgb& c) {
    std::ostringstream text;
    text << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return text.str();
}

}  // namespace Testing
