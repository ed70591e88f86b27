#pragma once
// Pictures of a printed marker as a camera would see it at a given pose: frames for tests,
// benchmarks and demos that have no camera, drawn with the same camera model the tracker uses.

#include <filesystem>
#include <string>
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

// The same markers printed on paper lying on a wooden table top (the first marker's plane,
// `tableWidth` by `tableDepth` metres centred on it) in front of a plain wall: what a webcam sees
// of a marker on a table, for demos and end-to-end runs. Without markers, only the wall.
[[nodiscard]] Image RenderMarkersOnTable(MarkerDictionary dictionary,
                                         const std::vector<MarkerInView>& markers,
                                         const CameraIntrinsics& intrinsics,
                                         float tableWidth = 1.0f, float tableDepth = 0.7f);

// Where the marker is in frame `index` of `count` of the table footage: a 12 cm marker half a
// metre in front of the camera and below its axis, seen from about 40 degrees above the table while
// the camera drifts a little sideways and turns around it.
[[nodiscard]] MarkerPose TableFootagePose(int index, int count);

// `count` frames of RenderMarkersOnTable along TableFootagePose at 1280 x 720, written to
// `folder`/frame-NN.png (the folder made when missing), as --ar-source reads them. False, with
// `error` set, when a file cannot be written.
bool WriteTableFootage(const std::filesystem::path& folder, MarkerDictionary dictionary,
                       int markerId, int count, std::string& error);

}  // namespace Engine
