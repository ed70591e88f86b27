/*
 * Turns a frame into marker poses: the picture is made grey, OpenCV finds the squares, and a
 * square whose id is known gets its pose from its four corners and the camera intrinsics. The
 * resulting sightings go to the shared marker states together with the frame's time. Detection
 * buffers live in Detector and are reused from frame to frame.
 */
#include "platform/ar/ArucoMarkerTracker.h"

#include <optional>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/ar/detail/OpenCvMarkers.h"
#include "platform/codec/Image.h"
#include "platform/log/Log.h"

namespace Engine {

struct ArucoMarkerTracker::Detector {
    cv::Ptr<cv::aruco::Dictionary> dictionary;
    cv::Ptr<cv::aruco::DetectorParameters> parameters;
    std::optional<CameraIntrinsics> calibration;
    cv::Mat grey;
    std::vector<int> ids;
    std::vector<std::vector<cv::Point2f>> corners;
    std::vector<std::vector<cv::Point2f>> rejected;
};

ArucoMarkerTracker::ArucoMarkerTracker(MarkerDictionary dictionary)
    : detector(std::make_unique<Detector>()) {
    detector->dictionary = ArDetail::GetDictionary(dictionary);
    detector->parameters = cv::aruco::DetectorParameters::create();
    // Sub-pixel corners keep a still marker's pose steady before any smoothing.
    detector->parameters->cornerRefinementMethod = cv::aruco::CORNER_REFINE_SUBPIX;
}

// Defined here because unique_ptr needs the complete Detector to delete it.
ArucoMarkerTracker::~ArucoMarkerTracker() = default;

void ArucoMarkerTracker::SetIntrinsics(const CameraIntrinsics& calibrated) {
    // Kept at its own picture size; Track() scales a copy for the frame at hand.
    detector->calibration = calibrated;
}

void ArucoMarkerTracker::Track(const Image& frame, double seconds) {
    std::vector<MarkerSighting> sightings;
    if (frame.IsEmpty() || (frame.Channels() != 3 && frame.Channels() != 4)) {
        Log::Error(
            "ArucoMarkerTracker::Track(): the frame is empty or not RGB; every marker "
            "counts as unseen");
        // The states are updated even without a usable picture, so the markers go unseen and time
        // moves on.
        states.Update(sightings, seconds);
        return;
    }
    const cv::Mat picture = ArDetail::Wrap(frame);
    cv::cvtColor(picture, detector->grey,
                 frame.Channels() == 4 ? cv::COLOR_RGBA2GRAY : cv::COLOR_RGB2GRAY);
    detector->ids.clear();
    detector->corners.clear();
    cv::aruco::detectMarkers(detector->grey, detector->dictionary, detector->corners, detector->ids,
                             detector->parameters, detector->rejected);

    // The assumed camera already has the frame's size, so scaling changes only a calibrated one.
    const CameraIntrinsics intrinsics =
        (detector->calibration ? *detector->calibration
                               : CameraIntrinsics::FromFieldOfView(frame.Width(), frame.Height()))
            .ScaledTo(frame.Width(), frame.Height());
    const cv::Mat cameraMatrix = ArDetail::CameraMatrix(intrinsics);
    const cv::Mat distortion = ArDetail::DistortionCoefficients(intrinsics);
    for (std::size_t i = 0; i < detector->ids.size(); ++i) {
        // The pose needs the marker's real size, so an id without a known marker is passed over.
        const TrackedMarker* known = states.Find(detector->ids[i]);
        if (known == nullptr) {
            continue;
        }
        // The corners in ArUco's order: top left, top right, bottom right, bottom left.
        const float half = known->size / 2.0f;
        // SOLVEPNP_IPPE_SQUARE demands exactly this order and a flat square centred on the origin.
        // A size of 0.1 gives corners at 0.05 either way.
        const std::vector<cv::Point3f> square = {
            {-half, half, 0}, {half, half, 0}, {half, -half, 0}, {-half, -half, 0}};
        cv::Vec3d rvec;
        cv::Vec3d tvec;
        if (!cv::solvePnP(square, detector->corners[i], cameraMatrix, distortion, rvec, tvec, false,
                          cv::SOLVEPNP_IPPE_SQUARE)) {
            // A square without a solution counts as unseen in this frame.
            continue;
        }
        sightings.push_back({detector->ids[i], ArDetail::ToMarkerPose(rvec, tvec)});
    }
    states.Update(sightings, seconds);
}

}  // namespace Engine
