/*
 * Works out the camera's place in the world from one marker whose own place is known.
 */
#include "platform/ar/MarkerPose.h"

#include <glm/ext/quaternion_geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

CameraPlacement PlaceCameraOnMarker(const glm::vec3& markerWorldPosition,
                                    const glm::quat& markerWorldRotation, const MarkerPose& seen) {
    CameraPlacement placement;
    // The rotation comes first, since the position needs it to turn the seen offset into world
    // axes.
    placement.rotation = glm::normalize(markerWorldRotation * glm::inverse(seen.rotation));
    // An unrotated marker at the origin, seen at (0, 0, 2), puts the camera at (0, 0, -2).
    placement.position = markerWorldPosition - placement.rotation * seen.position;
    return placement;
}

}  // namespace Engine
