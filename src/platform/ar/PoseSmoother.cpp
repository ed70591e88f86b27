/*
 * Moves the stored pose towards each measurement by a share that grows with the gap, so the last
 * result is the only history needed.
 */
#include "platform/ar/PoseSmoother.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/math/Rotation.h"

namespace Engine {

MarkerPose PoseSmoother::Add(const MarkerPose& measured) {
    if (!started) {
        started = true;
        smoothed = measured;
        return smoothed;
    }
    const float distance = glm::length(measured.position - smoothed.position);
    const float degrees = Rotation::Angle(smoothed.rotation, measured.rotation);
    // 5 mm away gives a share of 0.5; 1 mm would give 0.1 and is raised to 0.15.
    const float positionShare = std::clamp(distance / fastDistance, minShare, 1.0f);
    const float rotationShare = std::clamp(degrees / fastDegrees, minShare, 1.0f);
    smoothed.position += (measured.position - smoothed.position) * positionShare;
    smoothed.rotation = Rotation::Slerp(smoothed.rotation, measured.rotation, rotationShare);
    return smoothed;
}

}  // namespace Engine
