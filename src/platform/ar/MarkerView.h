#pragma once
// Pictures of a printed marker as a camera would see it at a given pose: frames for tests,
// benchmarks and demos that have no camera, drawn with the same camera model the tracker uses.

#include <vector>

#include "platform/ar/CameraIntrinsics.h"
#include "platform/ar/MarkerDictionary.h"
#include "platform/ar/MarkerPose.h"
#include "platform/codec/Image.h"

namespace Engine {

// One marker in the picture: its id, printed side in metres and pose.
struct MarkerInView {
    int id = 0;
    float size = 0.1f;
    MarkerPose pose;
};

// An RGB frame of the intrinsics' size on a mid-grey background, each marker drawn with a white
// quiet zone around it, as it is printed. The lens model moves the corners; the square between
// them is drawn straight. Markers behind the camera are left out.
[[nodiscard]] Image RenderMarkerView(MarkerDictionary dictionary,
                                     const std::vector<MarkerInView>& markers,
                                     const CameraIntrinsics& intrinsics);

}  // namespace Engine
