#pragma once
// The OpenCV side of markers, shared by the tracker, the sheet writer and the synthetic views:
// dictionaries, and engine pictures as OpenCV matrices. Included only by this folder's .cpp files.

#include <opencv2/aruco.hpp>
#include <opencv2/core.hpp>

#include "platform/ar/CameraIntrinsics.h"
#include "platform/ar/MarkerDictionary.h"
#include "platform/ar/MarkerPose.h"

namespace Engine {
class Image;
}

namespace Engine::ArDetail {

[[nodiscard]] cv::Ptr<cv::aruco::Dictionary> GetDictionary(MarkerDictionary dictionary);

// The picture's pixels without a copy (CV_8UC3 or CV_8UC4, RGB order).
[[nodiscard]] cv::Mat Wrap(const Image& image);
// A copy of an 8-bit RGB matrix as an engine picture.
[[nodiscard]] Image ToImage(const cv::Mat& rgb);
[[nodiscard]] cv::Mat CameraMatrix(const CameraIntrinsics& intrinsics);
[[nodiscard]] cv::Mat DistortionCoefficients(const CameraIntrinsics& intrinsics);

// Between OpenCV's marker pose (rotation and translation vectors, the camera looking along +Z with
// +Y down, the marker's +Z out of the paper and +Y to its top) and the engine's MarkerPose.
[[nodiscard]] MarkerPose ToMarkerPose(const cv::Vec3d& rvec, const cv::Vec3d& tvec);
void FromMarkerPose(const MarkerPose& pose, cv::Vec3d& rvec, cv::Vec3d& tvec);

}  // namespace Engine::ArDetail
