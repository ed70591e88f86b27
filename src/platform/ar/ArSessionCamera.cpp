/*
 * Opens the session's picture source and marker tracker, and later matches the engine camera's
 * lens to the pictures. A camera calibration that parses goes both to the tracker, which estimates
 * poses with it, and to the session, which uses it when fitting the field of view, so overlay and
 * poses rest on the same numbers.
 */
#include "platform/ar/ArSession.h"

#include "platform/ar/ArucoMarkerTracker.h"
#include "platform/ar/CameraIntrinsics.h"
#include "platform/ar/FrameSource.h"
#include "platform/ar/VideoBackground.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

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
    // A calibration that does not parse costs a warning, not the session: tracking then goes on
    // with assumed intrinsics.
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
    // This must come before the move below, which leaves opened.source empty.
    Log::Message("AR: tracking " + std::string(opened.source->GetName()) + " " + path, this);
    Initialize(std::move(opened.source), std::move(aruco));
    return true;
}

void ArSession::FitCameraToPicture() {
    Camera* camera = GetObject().GetComponent<Camera>();
    // Until the background holds a picture its width is 0 and the camera keeps its field of view.
    if (camera != nullptr && background && background->GetTexture().GetWidth() > 0) {
        const int width = background->GetTexture().GetWidth();
        const int height = background->GetTexture().GetHeight();
        // Without a calibration, a 1280x720 picture gives about 36 degrees.
        camera->fieldOfView = (calibration ? calibration->ScaledTo(width, height)
                                           : CameraIntrinsics::FromFieldOfView(width, height))
                                  .VerticalFieldOfView();
    }
}

}  // namespace Engine
