#pragma once
// A half-line from an origin along a unit direction: pointer picks and surface hits.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    // The direction is normalised; a zero direction stays zero and then hits nothing.
    Ray(const glm::vec3& origin_, const glm::vec3& direction_)
        : origin(origin_), direction(SafeNormalize(direction_)) {}

    [[nodiscard]] glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static glm::vec3 SafeNormalize(const glm::vec3& v) {
        const float length = glm::length(v);
        return length > 0.0f ? v / length : glm::vec3(0.0f);
    }
};

}  // namespace Engine
