/*
 * Translates pictures, lens values and marker poses between the engine's types and OpenCV's. Poses
 * go through two axis matrices, one on the camera side and one on the marker side. ToMarkerPose()
 * and FromMarkerPose() are inverses built on the same pair, so a change to one must be matched in
 * the other.
 */
#include "platform/ar/detail/OpenCvMarkers.h"

#include <opencv2/calib3d.hpp>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/codec/Image.h"

namespace Engine::ArDetail {
namespace {

// The engine's camera space flips OpenCV's Y; the engine marker's Y and Z are OpenCV's Z and Y.
const glm::mat3 kCameraFlip(1, 0, 0, 0, -1, 0, 0, 0, 1);
// glm fills matrices column by column; this one and the flip above are symmetric, so they read the
// same by rows.
const glm::mat3 kMarkerSwap(1, 0, 0, 0, 0, 1, 0, 1, 0);

}  // namespace

cv::Ptr<cv::aruco::Dictionary> GetDictionary(MarkerDictionary dictionary) {
    switch (dictionary) {
        case MarkerDictionary::Aruco4x4:
            return cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_250);
        case MarkerDictionary::Aruco5x5:
            return cv::aruco::getPredefinedDictionary(cv::aruco::DICT_5X5_250);
        case MarkerDictionary::Aruco6x6:
            return cv::aruco::getPredefinedDictionary(cv::aruco::DICT_6X6_250);
        case MarkerDictionary::AprilTag36h11:
            return cv::aruco::getPredefinedDictionary(cv::aruco::DICT_APRILTAG_36h11);
    }
    // A value without a case above falls back to the 4x4 dictionary.
    return cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_250);
}

// The matrix does not own the pixels, so `image` must outlive it. The const is cast away only
// because cv::Mat takes a mutable pointer; writing through the result would change the image.
cv::Mat Wrap(const Image& image) {
    const int type = image.Channels() == 4 ? CV_8UC4 : CV_8UC3;
    return {image.Height(), image.Width(), type, const_cast<std::uint8_t*>(image.Pixels().data())};
}

// `rgb` must be CV_8UC3: with another type copyTo would allocate new storage for `pixels` and
// leave the image unfilled.
Image ToImage(const cv::Mat& rgb) {
    Image image(rgb.cols, rgb.rows, 3);
    // Same size and type, so copyTo writes into the picture's own pixels.
    cv::Mat pixels(rgb.rows, rgb.cols, CV_8UC3, image.Pixels().data());
    rgb.copyTo(pixels);
    return image;
}

cv::Mat CameraMatrix(const CameraIntrinsics& intrinsics) {
    return (cv::Mat_<double>(3, 3) << intrinsics.fx, 0, intrinsics.cx, 0, intrinsics.fy,
            intrinsics.cy, 0, 0, 1);
}

// The five values are copied in order, so they must already follow OpenCV's k1, k2, p1, p2, k3.
cv::Mat DistortionCoefficients(const CameraIntrinsics& intrinsics) {
    cv::Mat coefficients(1, 5, CV_64F);
    for (int i = 0; i < 5; ++i) {
        coefficients.at<double>(0, i) = intrinsics.distortion[static_cast<std::size_t>(i)];
    }
    return coefficients;
}

MarkerPose ToMarkerPose(const cv::Vec3d& rvec, const cv::Vec3d& tvec) {
    cv::Matx33d r;
    cv::Rodrigues(rvec, r);
    glm::mat3 rotation;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // glm indexes by column first, OpenCV by row first.
            rotation[column][row] = static_cast<float>(r(row, column));
        }
    }
    MarkerPose pose;
    // Each axis matrix alone mirrors (determinant -1), but together they cancel out, so the
    // product is a true rotation that a quaternion can hold.
    pose.rotation = glm::normalize(glm::quat_cast(kCameraFlip * rotation * kMarkerSwap));
    // Only the camera side matters for a position: (0.1, 0.2, 1) becomes (0.1, -0.2, 1).
    pose.position =
        kCameraFlip * glm::vec3(static_cast<float>(tvec[0]), static_cast<float>(tvec[1]),
                                static_cast<float>(tvec[2]));
    return pose;
}

void FromMarkerPose(const MarkerPose& pose, cv::Vec3d& rvec, cv::Vec3d& tvec) {
    // Both flips are their own inverses.
    const glm::mat3 rotation = kCameraFlip * glm::mat3_cast(pose.rotation) * kMarkerSwap;
    cv::Matx33d r;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            r(row, column) = rotation[column][row];
        }
    }
    cv::Rodrigues(r, rvec);
    const glm::vec3 position = kCameraFlip * pose.position;
    tvec = cv::Vec3d(position.x, position.y, position.z);
}

}  // namespace Engine::ArDetail
