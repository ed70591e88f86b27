#pragma once
// The pinhole model of the camera the frames come from (focal lengths and principal point in
// pixels of the calibrated picture size, plus lens distortion), which turns marker corners into
// poses. Frames of another size use the calibration scaled to them.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct CameraIntrinsics {
    int width = 1280;
    int height = 720;
    double fx = 0;
    double fy = 0;
    double cx = 0;
    double cy = 0;
    // k1, k2, p1, p2, k3 in OpenCV's order.
    std::array<double, 5> distortion{};

    // No calibration at hand: square pixels, the principal point in the middle, no distortion,
    // and the horizontal field of view given (60 degrees: a usual webcam).
    [[nodiscard]] static CameraIntrinsics FromFieldOfView(int width, int height,
                                                          double horizontalDegrees = 60.0);
    // The calibration setting: "WIDTHxHEIGHT fx fy cx cy [k1 k2 p1 p2 k3]", numbers separated by
    // spaces or commas. Nothing, with `error` set, when the text is not of that form.
    [[nodiscard]] static std::optional<CameraIntrinsics> Parse(std::string_view text,
                                                               std::string& error);

    // The same camera for a frame of another size (a webcam delivering a smaller mode).
    [[nodiscard]] CameraIntrinsics ScaledTo(int frameWidth, int frameHeight) const;
    // What an engine camera's fieldOfView (vertical, degrees) must be to match.
    [[nodiscard]] float VerticalFieldOfView() const;
};

}  // namespace Engine
