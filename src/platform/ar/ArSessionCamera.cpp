#include "platform/ar/ArSession.h"

#include "platform/ar/ArucoMarkerTracker.h"
#include "platform/ar/FrameSource.h"
#include "platform/log/Log.h"

// The desktop's camera for AR: a webcam, a video file or a folder of pictures, tracked with the
// OpenCV marker tracker.
namespace Engine {

bool ArSession::Initialize() {
    if (IsInitialized()) {
        return true;
    }
    const Options& options = GetOptions();
    const std::string path = options.source.empty() ? FindFirstWebcam() : options.source;
    if (path.empty()) {
        Log::Error(
            "AR: no camera found (/dev/video*); give a video or a folder of pictures "
            "with --ar-source",
            this);
        return false;
    }
    FrameSourceResult opened = OpenFrameSource(path);
    if (!opened) {
        Log::Error("AR: " + opened.error, this);
        return false;
    }
    auto aruco = std::make_unique<ArucoMarkerTracker>(dictionary);
    if (!options.calibration.empty()) {
        std::string error;
        if (std::optional<CameraIntrinsics> parsed =
                CameraIntrinsics::Parse(options.calibration, error)) {
            aruco->SetIntrinsics(*parsed);
            calibration = parsed;
        } else {
            Log::Warning("AR: the camera calibration is not used: " + error, this);
        }
    }
    Log::Message("AR: tracking " + std::string(opened.source->GetName()) + " " + path, this);
    Initialize(std::move(opened.source), std::move(aruco));
    return true;
}

}  // namespace Engine
