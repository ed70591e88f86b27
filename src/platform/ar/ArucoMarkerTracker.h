#pragma once
// The marker tracker on OpenCV's ArUco module: finds square markers of one dictionary in each
// frame, estimates each known marker's pose from the camera's intrinsics and reports it smoothed.
// A square's pose is either found or not, so it never reports the limited state.

#include <memory>

#include "platform/ar/CameraIntrinsics.h"
#include "platform/ar/MarkerDictionary.h"
#include "platform/ar/MarkerTracker.h"

namespace Engine {

class ArucoMarkerTracker final : public MarkerTracker {
public:
    // Without a calibration, a 60-degree webcam at the frames' size is assumed.
    explicit ArucoMarkerTracker(MarkerDictionary dictionary = MarkerDictionary::Aruco4x4);
    ~ArucoMarkerTracker() override;
    ArucoMarkerTracker(const ArucoMarkerTracker&) = delete;
    ArucoMarkerTracker& operator=(const ArucoMarkerTracker&) = delete;

    // Scaled to each frame's size.
    void SetIntrinsics(const CameraIntrinsics& calibrated);

    void Track(const Image& frame, double seconds) override;
    [[nodiscard]] std::string_view GetName() const override { return "ArUco"; }

private:
    struct Detector;
    std::unique_ptr<Detector> detector;
};

}  // namespace Engine
