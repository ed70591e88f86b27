#pragma once
// Where a marker is relative to the camera that sees it, in the engine's camera space (+X right,
// +Y up, +Z forward, metres). The marker's own axes: +X to its right edge, +Y out of the paper
// towards the viewer, +Z towards its top edge, so a marker lying on a table has +Y up.

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct MarkerPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The camera's world position and rotation that put a marker seen at `seen` where its object is
// in the world: what an AR camera follows.
struct CameraPlacement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
[[nodiscard]] CameraPlacement PlaceCameraOnMarker(const glm::vec3& markerWorldPosition,
                                                  const glm::quat& markerWorldRotation,
                                                  const MarkerPose& seen);

}  // namespace Engine
