#include "platform/ar/MarkerPose.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Rotation.h"

namespace {

TEST(MarkerPoseTest, TheCameraIsPlacedSoTheMarkerAppearsWhereItWasSeen) {
    // A marker on the floor, turned, seen 60 cm ahead and 20 cm below the camera, tilted.
    const glm::vec3 markerPosition{0.4f, 0, -1};
    const glm::quat markerRotation = Engine::Rotation::AngleAxis(35, {0, 1, 0});
    Engine::MarkerPose seen;
    seen.position = {0, -0.2f, 0.6f};
    seen.rotation = Engine::Rotation::AngleAxis(-50, {1, 0, 0});
    const Engine::CameraPlacement camera =
        Engine::PlaceCameraOnMarker(markerPosition, markerRotation, seen);
    // Back from the world into the camera, every point of the marker is where it was seen.
    for (const glm::vec3 local : {glm::vec3(0), glm::vec3(0.05f, 0, 0), glm::vec3(0, 0, 0.05f)}) {
        const glm::vec3 world = markerPosition + markerRotation * local;
        const glm::vec3 inCamera = glm::inverse(camera.rotation) * (world - camera.position);
        const glm::vec3 expected = seen.position + seen.rotation * local;
        EXPECT_LT(glm::length(inCamera - expected), 1e-5f);
    }
}

}  // namespace
