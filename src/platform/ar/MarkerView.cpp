/*
 * Draws synthetic camera frames by warping flat textures into a picture. Markers and the table top
 * take the same path: four corners are projected through the lens model, a homography from texture
 * to picture is solved from them, and a warped mask picks the frame pixels to replace.
 * RenderMarkerView starts from plain grey, while RenderMarkersOnTable paints the wall, then the
 * table, then the markers, each over the one before. WriteTableFootage calls the latter once per
 * index with the pose from TableFootagePose.
 */
#include "platform/ar/MarkerView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/ar/detail/OpenCvMarkers.h"
#include "platform/math/Rotation.h"

namespace Engine {

namespace {

// A warm oak top of planks along its width, with grain and seams, as an RGB picture whose
// corners are the table's.
cv::Mat WoodTexture() {
    // The proportions match the default table of 1.0 by 0.7 metres, where one pixel covers a
    // millimetre and the five planks are 14 cm wide; a table of other proportions stretches the
    // grain.
    constexpr int kWidth = 1000;
    constexpr int kHeight = 700;
    constexpr int kPlank = 140;
    cv::Mat wood(kHeight, kWidth, CV_8UC3);
    // The fixed seed gives the same noise on every call, so the wood does not flicker from one
    // footage frame to the next.
    cv::RNG random(7);
    for (int y = 0; y < kHeight; ++y) {
        const int plank = y / kPlank;
        const double tint = 12.0 * std::sin(plank * 2.3);
        for (int x = 0; x < kWidth; ++x) {
            // The inner sine bends the grain lines along y; adding the plank number shifts its
            // phase, so the lines break at the seams.
            const double grain = 10.0 * std::sin(x * 0.045 + 5.0 * std::sin(y * 0.021 + plank));
            const double shade = tint + grain + random.gaussian(4.0);
            const bool seam = y % kPlank < 2;
            const double dark = seam ? -45.0 : 0.0;
            wood.at<cv::Vec3b>(y, x) = cv::Vec3b(cv::saturate_cast<uchar>(158 + shade + dark),
                                                 cv::saturate_cast<uchar>(112 + shade + dark),
                                                 cv::saturate_cast<uchar>(72 + shade * 0.6 + dark));
        }
    }
    return wood;
}

// Each marker, as printed with its white quiet zone, warped into the frame.
void DrawMarkers(cv::Mat& frame, MarkerDictionary dictionary,
                 const std::vector<MarkerInView>& markers, const CameraIntrinsics& intrinsics) {
    const cv::Ptr<cv::aruco::Dictionary> family = ArDetail::GetDictionary(dictionary);
    const cv::Mat cameraMatrix = ArDetail::CameraMatrix(intrinsics);
    const cv::Mat distortion = ArDetail::DistortionCoefficients(intrinsics);
    for (const MarkerInView& marker : markers) {
        // Projection divides by depth, so a marker whose centre is at or behind the camera plane
        // has no picture to draw.
        if (marker.pose.position.z <= 0.0f) {
            continue;
        }
        // The printed square: the marker's cells plus one white cell all round.
        const int cells = family->markerSize + 2;
        constexpr int kCellPixels = 40;
        cv::Mat printed(cells * kCellPixels, cells * kCellPixels, CV_8UC1, cv::Scalar(255));
        // A view into the white square, not a copy: its size and type already fit what drawMarker
        // needs, so the marker is drawn straight into the printed square and the margin stays
        // white.
        cv::Mat inner = printed(cv::Rect(kCellPixels, kCellPixels, (cells - 2) * kCellPixels,
                                         (cells - 2) * kCellPixels));
        cv::aruco::drawMarker(family, marker.id, inner.cols, inner, 1);
        // The projected square includes the white margin, so it is scaled up to leave the marker
        // itself at its given size: with 6 cells and a size of 0.12, half is 0.06 * 6 / 4 = 0.09.
        const float half =
            marker.size / 2.0f * static_cast<float>(cells) / static_cast<float>(cells - 2);
        // Top left first, then clockwise, with Y up in the marker's plane. The texture corners
        // below follow the same order with y down; a mismatch would mirror or turn the marker.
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
        // The marker has black pixels of its own, so black in the warped picture cannot tell paper
        // from background; this mask can. Nearest sampling keeps it at 0 or 255.
        cv::warpPerspective(cv::Mat(printed.size(), CV_8UC1, cv::Scalar(255)), mask, homography,
                            frame.size(), cv::INTER_NEAREST, cv::BORDER_CONSTANT, cv::Scalar(0));
        cv::Mat colour;
        cv::cvtColor(warped, colour, cv::COLOR_GRAY2RGB);
        // Markers are painted in list order, so a later one covers an earlier one where they
        // overlap.
        colour.copyTo(frame, mask);
    }
}

}  // namespace

Image RenderMarkerView(MarkerDictionary dictionary, const std::vector<MarkerInView>& markers,
                       const CameraIntrinsics& intrinsics) {
    cv::Mat frame(intrinsics.height, intrinsics.width, CV_8UC3, cv::Scalar(128, 128, 128));
    DrawMarkers(frame, dictionary, markers, intrinsics);
    return ArDetail::ToImage(frame);
}

Image RenderMarkersOnTable(MarkerDictionary dictionary, const std::vector<MarkerInView>& markers,
                           const CameraIntrinsics& intrinsics, float tableWidth, float tableDepth) {
    // The wall behind: a light warm grey, a little darker towards the table.
    cv::Mat frame(intrinsics.height, intrinsics.width, CV_8UC3);
    for (int y = 0; y < frame.rows; ++y) {
        // Halfway down a 720-row frame the fade is 18 * 360 / 720 = 9, which makes the wall 207,
        // 201, 190 there.
        const double fade = 18.0 * y / frame.rows;
        frame.row(y).setTo(cv::Scalar(216 - fade, 210 - fade, 199 - fade));
    }
    // The first marker defines the table's plane, so without one in front of the camera the wall
    // stays bare.
    if (!markers.empty() && markers.front().pose.position.z > 0.0f) {
        cv::Vec3d rvec;
        cv::Vec3d tvec;
        ArDetail::FromMarkerPose(markers.front().pose, rvec, tvec);
        cv::Matx33d rotation;
        cv::Rodrigues(rvec, rotation);
        // The table's corners in the marker's plane (OpenCV's marker axes: +Y to its top edge),
        // drawn only while all of them are in front of the camera.
        const float halfWidth = tableWidth / 2.0f;
        const float halfDepth = tableDepth / 2.0f;
        const std::vector<cv::Point3f> corners = {{-halfWidth, halfDepth, 0},
                                                  {halfWidth, halfDepth, 0},
                                                  {halfWidth, -halfDepth, 0},
                                                  {-halfWidth, -halfDepth, 0}};
        const bool inFront = std::all_of(corners.begin(), corners.end(), [&](const auto& corner) {
            // Moves the corner into camera space, where the third component is its depth in
            // metres. A corner behind the camera would project to a false point and distort the
            // whole homography, so a single one at 5 cm or nearer drops the table.
            const cv::Vec3d seen = rotation * cv::Vec3d(corner.x, corner.y, corner.z) + tvec;
            return seen[2] > 0.05;
        });
        if (inFront) {
            std::vector<cv::Point2f> projected;
            cv::projectPoints(corners, rvec, tvec, ArDetail::CameraMatrix(intrinsics),
                              ArDetail::DistortionCoefficients(intrinsics), projected);
            const cv::Mat wood = WoodTexture();
            const float width = static_cast<float>(wood.cols);
            const float height = static_cast<float>(wood.rows);
            const std::vector<cv::Point2f> source = {
                {0, 0}, {width, 0}, {width, height}, {0, height}};
            const cv::Mat homography = cv::getPerspectiveTransform(source, projected);
            cv::Mat warped;
            cv::Mat mask;
            cv::warpPerspective(wood, warped, homography, frame.size(), cv::INTER_LINEAR);
            cv::warpPerspective(cv::Mat(wood.size(), CV_8UC1, cv::Scalar(255)), mask, homography,
                                frame.size(), cv::INTER_NEAREST, cv::BORDER_CONSTANT,
                                cv::Scalar(0));
            warped.copyTo(frame, mask);
        }
    }
    // Drawn last so that the paper lies on top of the wood.
    DrawMarkers(frame, dictionary, markers, intrinsics);
    return ArDetail::ToImage(frame);
}

MarkerPose TableFootagePose(int index, int count) {
    // Runs from 0 at the first frame to 1 at the last; a single frame takes the middle of the
    // path, which also avoids dividing by zero. Index 1 of 5 gives 0.25, so x is -0.01 and the
    // turn is -3 degrees.
    const float t = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.5f;
    MarkerPose pose;
    pose.position = {-0.02f + 0.04f * t, -0.08f, 0.5f};
    pose.rotation =
        Rotation::AngleAxis(-30.0f, {1, 0, 0}) * Rotation::AngleAxis(-6.0f + 12.0f * t, {0, 1, 0});
    return pose;
}

bool WriteTableFootage(const std::filesystem::path& folder, MarkerDictionary dictionary,
                       int markerId, int count, std::string& error) {
    std::error_code code;
    // The code is not read here: if the folder is missing, the first file fails to open and sets
    // the error.
    std::filesystem::create_directories(folder, code);
    const CameraIntrinsics camera = CameraIntrinsics::FromFieldOfView(1280, 720);
    for (int i = 0; i < count; ++i) {
        const Image frame = RenderMarkersOnTable(
            dictionary, {{markerId, 0.12f, TableFootagePose(i, count)}}, camera);
        char name[32];
        // Index 7 becomes frame-07.png; the padding keeps names in frame order when sorted, up to
        // index 99.
        std::snprintf(name, sizeof name, "frame-%02d.png", i);
        std::ofstream file(folder / name, std::ios::binary);
        file << frame.EncodePng();
        // Also true when the file never opened. Frames written before the failure stay in the
        // folder.
        if (!file) {
            error = "cannot write " + (folder / name).string();
            return false;
        }
    }
    return true;
}

}  // namespace Engine
