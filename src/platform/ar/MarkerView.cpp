#include "platform/ar/MarkerView.h"

#include <algorithm>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/ar/detail/OpenCvMarkers.h"

namespace Engine {

Image RenderMarkerView(MarkerDictionary dictionary, const std::vector<MarkerInView>& markers,
                       const CameraIntrinsics& intrinsics) {
    const cv::Ptr<cv::aruco::Dictionary> family = ArDetail::GetDictionary(dictionary);
    cv::Mat frame(intrinsics.height, intrinsics.width, CV_8UC3, cv::Scalar(128, 128, 128));
    const cv::Mat cameraMatrix = ArDetail::CameraMatrix(intrinsics);
    const cv::Mat distortion = ArDetail::DistortionCoefficients(intrinsics);
    for (const MarkerInView& marker : markers) {
        if (marker.pose.position.z <= 0.0f) {
            continue;
        }
        // The printed square: the marker's cells plus one white cell all round.
        const int cells = family->markerSize + 2;
        constexpr int kCellPixels = 40;
        cv::Mat printed(cells * kCellPixels, cells * kCellPixels, CV_8UC1, cv::Scalar(255));
        cv::Mat inner = printed(cv::Rect(kCellPixels, kCellPixels, (cells - 2) * kCellPixels,
                                         (cells - 2) * kCellPixels));
        cv::aruco::drawMarker(family, marker.id, inner.cols, inner, 1);
        const float half =
            marker.size / 2.0f * static_cast<float>(cells) / static_cast<float>(cells - 2);
        const std::vector<cv::Point3f> square = {
            {-half, half, 0}, {half, half, 0}, {half, -half, 0}, {-half, -half, 0}};
        cv::Vec3d rvec;
        cv::Vec3d tvec;
        ArDetail::FromMarkerPose(marker.pose, rvec, tvec);
        std::vector<cv::Point2f> projected;
        cv::projectPoints(square, rvec, tvec, cameraMatrix, distortion, projected);
        const float side = static_cast<float>(printed.cols);
        const std::vector<cv::Point2f> source = {{0, 0}, {side, 0}, {side, side}, {0, side}};
        const cv::Mat homography = cv::getPerspectiveTransform(source, projected);
        cv::Mat warped;
        cv::Mat mask;
        cv::warpPerspective(printed, warped, homography, frame.size(), cv::INTER_LINEAR,
                            cv::BORDER_CONSTANT, cv::Scalar(0));
        cv::warpPerspective(cv::Mat(printed.size(), CV_8UC1, cv::Scalar(255)), mask, homography,
                            frame.size(), cv::INTER_NEAREST, cv::BORDER_CONSTANT, cv::Scalar(0));
        cv::Mat colour;
        cv::cvtColor(warped, colour, cv::COLOR_GRAY2RGB);
        colour.copyTo(frame, mask);
    }
    return ArDetail::ToImage(frame);
}

}  // namespace Engine
