#pragma once
// The AR runtime on the AR camera's object. Once initialised it reads the camera picture from a
// frame source, tracks the markers of the scene's TrackedImage components in it, shows the
// picture as a video background under the camera and places the camera so that the recognised
// marker is seen where its object stands in the world.

#include <memory>
#include <optional>
#include <string>

#include "platform/ar/CameraIntrinsics.h"
#include "platform/ar/MarkerDictionary.h"
#include "platform/ar/MarkerTrackingFeed.h"
#include "platform/ar/VideoBackground.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Engine {

class Camera;
class FrameSource;
class MarkerTracker;
class TrackedImage;

class ArSession : public Component {
    KORVAN_OBJECT(ArSession, Component)
public:
    // What every session of the run reads, set by the application from its command line and
    // settings: empty `source` means the first webcam (/dev/video*); `calibration` as
    // CameraIntrinsics::Parse reads it, empty for a 60-degree webcam.
    struct Options {
        std::string source;
        std::string calibration;
    };
    static void Configure(Options options);
    [[nodiscard]] static const Options& GetOptions();

    MarkerDictionary dictionary = MarkerDictionary::Aruco4x4;
    // How long a marker that left the picture keeps its pose.
    double holdSeconds = 0.5;

    ArSession();
    ~ArSession() override;

    // enabled, dictionary, holdSeconds.
    void VisitFields(FieldVisitor& visitor) override;

    // Opens the configured source with the ArUco tracker. An error is logged, and false returned,
    // when the source cannot be opened; a later call tries again. True at once when initialised.
    bool Initialize();
    // The same with a source and tracker of the caller's (tests, tools).
    void Initialize(std::unique_ptr<FrameSource> source, std::unique_ptr<MarkerTracker> tracker);
    [[nodiscard]] bool IsInitialized() const { return tracker != nullptr; }
    [[nodiscard]] MarkerTracker* GetTracker() const { return tracker.get(); }
    // The picture's quad, a child of this object, made at initialisation.
    [[nodiscard]] VideoBackground* GetVideoBackground() const;

    // The runtime attaches a session to the main camera when the scene has loaded, unless a
    // session is already in the scene. Scenes whose AR camera is a camera of its own remove that
    // handler (ArAutoAttachBlocker); it comes back for the next run.
    static void RemoveMainCameraAttachment();
    [[nodiscard]] static bool IsMainCameraAttachmentSubscribed();
    static void SubscribeMainCameraAttachment();

    // Poses the markers' objects read and the camera placed, after the frame's tracking.
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    // The AR camera's field of view follows the camera picture's lens (the calibration, else
    // a 60-degree webcam), so the products meet the marker where the picture shows it.
    void FitCameraToPicture();

    void AddMarkers();
    void PlaceCamera();

    std::unique_ptr<FrameSource> source;
    std::unique_ptr<MarkerTracker> tracker;
    std::optional<CameraIntrinsics> calibration;
    // Children of this object: gone first when it is destroyed.
    Ref<MarkerTrackingFeed> feed;
    Ref<VideoBackground> background;
    int listener = 0;
};

// The first webcam under `devices` (video0 before video1 before video10), or empty.
[[nodiscard]] std::string FindFirstWebcam(const std::string& devices = "/dev");

}  // namespace Engine
