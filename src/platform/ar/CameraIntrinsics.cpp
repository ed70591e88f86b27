/*
 * Builds, reads and rescales the pinhole camera model. It comes either from an assumed field of
 * view or from the calibration text, and ScaledTo() then adapts it to the frames in use.
 * VerticalFieldOfView() turns the focal length back into an angle for the engine's camera.
 */
#include "platform/ar/CameraIntrinsics.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

namespace Engine {

CameraIntrinsics CameraIntrinsics::FromFieldOfView(int width, int height,
                                                   double horizontalDegrees) {
    CameraIntrinsics intrinsics;
    intrinsics.width = width;
    intrinsics.height = height;
    // Half the angle in radians, hence 360 and not 180. For 1280 pixels and 60 degrees, fx is 640
    // / tan(30°), about 1108.5.
    const double halfAngle = horizontalDegrees * std::numbers::pi / 360.0;
    intrinsics.fx = (width / 2.0) / std::tan(halfAngle);
    intrinsics.fy = intrinsics.fx;
    intrinsics.cx = width / 2.0;
    intrinsics.cy = height / 2.0;
    return intrinsics;
}

std::optional<CameraIntrinsics> CameraIntrinsics::Parse(std::string_view text, std::string& error) {
    const std::string_view form = "give \"WIDTHxHEIGHT fx fy cx cy [k1 k2 p1 p2 k3]\"";
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // Runs one step past the end so that the last word is closed like the others. Separators in a
    // row give no empty words.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ' || text[i] == ',' || text[i] == '\t') {
            if (i > start) {
                words.push_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    // The size and four numbers, or those and all five distortion values; a part of the distortion
    // is refused.
    if (words.size() != 5 && words.size() != 10) {
        error = "the camera calibration \"" + std::string(text) + "\" has " +
                std::to_string(words.size()) + " parts; " + std::string(form);
        return std::nullopt;
    }
    CameraIntrinsics intrinsics;
    const std::string_view size = words[0];
    const std::size_t cross = size.find('x');
    const auto readInt = [](std::string_view word, int& value) {
        const auto [end, code] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be used up, so "720p" fails, as do zero and negative sizes.
        return code == std::errc() && end == word.data() + word.size() && value > 0;
    };
    if (cross == std::string_view::npos || !readInt(size.substr(0, cross), intrinsics.width) ||
        !readInt(size.substr(cross + 1), intrinsics.height)) {
        error = "the camera calibration's size \"" + std::string(size) +
                "\" is not WIDTHxHEIGHT; " + std::string(form);
        return std::nullopt;
    }
    std::vector<double> numbers;
    for (std::size_t i = 1; i < words.size(); ++i) {
        double value = 0;
        const auto [end, code] =
            std::from_chars(words[i].data(), words[i].data() + words[i].size(), value);
        // from_chars also reads "inf" and "nan", which isfinite() turns away.
        if (code != std::errc() || end != words[i].data() + words[i].size() ||
            !std::isfinite(value)) {
            error = "the camera calibration's value \"" + std::string(words[i]) +
                    "\" is not a number; " + std::string(form);
            return std::nullopt;
        }
        numbers.push_back(value);
    }
    // The count check above guarantees at least four numbers here. A focal length of zero would
    // later be divided by.
    if (numbers[0] <= 0 || numbers[1] <= 0) {
        error = "the camera calibration's focal lengths must be positive; " + std::string(form);
        return std::nullopt;
    }
    intrinsics.fx = numbers[0];
    intrinsics.fy = numbers[1];
    intrinsics.cx = numbers[2];
    intrinsics.cy = numbers[3];
    for (std::size_t i = 4; i < numbers.size(); ++i) {
        intrinsics.distortion[i - 4] = numbers[i];
    }
    return intrinsics;
}

CameraIntrinsics CameraIntrinsics::ScaledTo(int frameWidth, int frameHeight) const {
    if (frameWidth == width && frameHeight == height) {
        return *this;
    }
    // The distortion stays as it is, because it applies to coordinates already divided by the
    // focal length. Going from 1280x720 to 640x360 halves the other four values.
    CameraIntrinsics scaled = *this;
    const double sx = static_cast<double>(frameWidth) / width;
    const double sy = static_cast<double>(frameHeight) / height;
    scaled.width = frameWidth;
    scaled.height = frameHeight;
    scaled.fx *= sx;
    scaled.cx *= sx;
    scaled.fy *= sy;
    scaled.cy *= sy;
    return scaled;
}

float CameraIntrinsics::VerticalFieldOfView() const {
    // Takes the optical axis to be in the middle of the picture; cy plays no part. A height of 720
    // with fy 1108.5 gives about 36 degrees.
    return static_cast<float>(2.0 * std::atan((height / 2.0) / fy) * 180.0 / std::numbers::pi);
}

}  // namespace Engine
