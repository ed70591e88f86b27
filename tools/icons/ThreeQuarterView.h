#pragma once
// Where a camera stands to show a set of points from the front left and above, with the points
// centred in a square picture and their wider extent filling the same share of it, whatever
// their size.

#include <vector>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

struct ThreeQuarterView {
    // Degrees. The turn from straight in front (the products face -z) towards their left side,
    // and the height of the view above the horizon.
    static constexpr float kAzimuth = 35.0f;
    static constexpr float kElevation = 24.0f;

    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // `fill` (0..1) is the share of the picture's side the points span along their wider
    // extent; `fieldOfView` the camera's, in degrees. No points: the view of the origin.
    [[nodiscard]] static ThreeQuarterView Frame(const std::vector<glm::vec3>& points,
                                                float fieldOfView, float fill);
};
