#include "ThreeQuarterView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/math/Bounds.h"
#include "platform/math/Rotation.h"

namespace {

// A perspective view is not centred by aiming at the middle of the points: the near ones look
// larger. A few rounds of moving the camera sideways settle it to well under a pixel.
constexpr int kCentringRounds = 8;

struct Extent {
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max();
    float maxY = std::numeric_limits<float>::lowest();
};

struct Basis {
    glm::vec3 right;
    glm::vec3 up;
    glm::vec3 forward;
};

// The points' extent on the picture plane at distance 1, seen from `eye`.
Extent Project(const std::vector<glm::vec3>& points, const glm::vec3& eye, const Basis& basis) {
    Extent extent;
    for (const glm::vec3& point : points) {
        const glm::vec3 offset = point - eye;
        const float depth = std::max(glm::dot(offset, basis.forward), 1e-4f);
        const float x = glm::dot(offset, basis.right) / depth;
        const float y = glm::dot(offset, basis.up) / depth;
        extent.minX = std::min(extent.minX, x);
        extent.maxX = std::max(extent.maxX, x);
        extent.minY = std::min(extent.minY, y);
        extent.maxY = std::max(extent.maxY, y);
    }
    return extent;
}

// The distance back from `centre` along the view at which every point lies within `reach` of
// the picture's middle, the camera shifted sideways by `shift` (along right and up).
float DistanceToFit(const std::vector<glm::vec3>& points, const glm::vec3& centre,
                    const Basis& basis, const glm::vec2& shift, float reach) {
    float distance = 0.0f;
    for (const glm::vec3& point : points) {
        const glm::vec3 offset = point - centre;
        const float x = std::fabs(glm::dot(offset, basis.right) - shift.x);
        const float y = std::fabs(glm::dot(offset, basis.up) - shift.y);
        distance = std::max(distance, std::max(x, y) / reach - glm::dot(offset, basis.forward));
    }
    return distance;
}

}  // namespace

ThreeQuarterView ThreeQuarterView::Frame(const std::vector<glm::vec3>& points, float fieldOfView,
                                         float fill) {
    const float azimuth = glm::radians(kAzimuth);
    const float elevation = glm::radians(kElevation);
    // From the camera towards the points: from the front left, looking down.
    const glm::vec3 forward =
        glm::normalize(glm::vec3(std::sin(azimuth) * std::cos(elevation), -std::sin(elevation),
                                 std::cos(azimuth) * std::cos(elevation)));
    ThreeQuarterView view;
    view.rotation = Engine::Rotation::LookRotation(forward);
    const Basis basis{view.rotation * glm::vec3(1, 0, 0), view.rotation * glm::vec3(0, 1, 0),
                      forward};
    Engine::Bounds bounds = Engine::Bounds::Empty();
    for (const glm::vec3& point : points)
        bounds.Encapsulate(point);
    const glm::vec3 centre = points.empty() ? glm::vec3(0.0f) : bounds.center;
    const float reach = std::tan(glm::radians(fieldOfView) * 0.5f) * fill;

    glm::vec2 shift(0.0f);
    float distance = DistanceToFit(points, centre, basis, shift, reach);
    for (int round = 0; round < kCentringRounds && !points.empty(); ++round) {
        const glm::vec3 eye =
            centre + basis.right * shift.x + basis.up * shift.y - forward * distance;
        const Extent seen = Project(points, eye, basis);
        // The picture's middle moves onto the middle of what it shows, at the centre's depth.
        shift += glm::vec2(seen.minX + seen.maxX, seen.minY + seen.maxY) * 0.5f * distance;
        distance = DistanceToFit(points, centre, basis, shift, reach);
    }
    view.position = centre + basis.right * shift.x + basis.up * shift.y - forward * distance;
    return view;
}
