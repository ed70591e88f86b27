/*
 * Links marker tracking to the scene in two ways. A listener on the tracker passes each reported
 * state change to the TrackedImage components with that id, and OnLateFrame refreshes the poses of
 * markers that have one and then places the camera from the best of them. The session owns the
 * source and tracker, while the feed on the background quad borrows them as plain pointers and is
 * cleared in OnDestroy. Run-wide options and the handler that attaches a session to the main
 * camera live outside any session and are reset for a new run.
 */
#include "platform/ar/ArSession.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/ar/FrameSource.h"
#include "platform/ar/MarkerTracker.h"
#include "platform/ar/MarkerTrackingFeed.h"
#include "platform/ar/TrackedImage.h"
#include "platform/ar/VideoBackground.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/ProcessState.h"
#include "platform/scene/SceneLoaded.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace Engine {
namespace {

// A function-local static is built on first use, so it is ready even when called during the
// start-up of another source file.
ArSession::Options& RunOptions() {
    static ArSession::Options options;
    return options;
}

// The handle of the scene-loaded listener; 0 means not subscribed, which keeps subscribing twice
// from adding a second handler.
int attachment = 0;

void AttachToMainCamera(World& world) {
    if (world.FindFirst<ArSession>(true) != nullptr) {
        return;
    }
    if (Camera* main = Camera::GetMain(world)) {
        main->GetObject().AddComponent<ArSession>();
    }
}

// A new run starts with the runtime's own behaviour and no source given.
const bool processStateRegistered = ProcessState::Register([] {
    RunOptions() = {};
    ArSession::SubscribeMainCameraAttachment();
});

// Sure poses first: a marker seen in this frame over one only held since it left the picture.
int Rank(TrackingState state) {
    switch (state) {
        case TrackingState::Detected:
        case TrackingState::Tracked:
            return 2;
        case TrackingState::ExtendedTracked:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

void ArSession::Configure(Options options) {
    RunOptions() = std::move(options);
}

const ArSession::Options& ArSession::GetOptions() {
    return RunOptions();
}

ArSession::ArSession() = default;

ArSession::~ArSession() = default;

void ArSession::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("dictionary", dictionary);
    visitor("holdSeconds", holdSeconds);
}

// May be called again: the old listener is removed, the new source and tracker take over, and the
// quad is kept. The tracker must not be null, as it is used at once.
void ArSession::Initialize(std::unique_ptr<FrameSource> newSource,
                           std::unique_ptr<MarkerTracker> newTracker) {
    if (tracker && listener != 0) {
        tracker->RemoveListener(listener);
    }
    source = std::move(newSource);
    tracker = std::move(newTracker);
    tracker->SetHoldSeconds(holdSeconds);
    AddMarkers();
    MarkerTracker* reporting = tracker.get();
    const World* world = GetWorld();
    // The lambda may hold the tracker as a plain pointer because the tracker itself keeps the
    // listener. An id the tracker no longer finds is reported with a default pose.
    listener =
        tracker->AddListener([reporting, world](int id, TrackingState, TrackingState current) {
            const TrackedMarker* marker = reporting->Find(id);
            const MarkerPose pose = marker ? marker->pose : MarkerPose{};
            // A copy: a handler may create or destroy markers.
            const std::vector<TrackedImage*> images = TrackedImage::GetAll();
            for (TrackedImage* image : images) {
                if (image->markerId == id && image->GetWorld() == world) {
                    image->SetTracking(current, pose);
                }
            }
        });
    // Made once and reused by later calls. The quad takes this object's layer, so a camera that
    // draws by layer treats both alike.
    if (!background || !feed) {
        SceneObject& quad = GetWorld()->CreateObject("Video background", &GetObject());
        quad.SetLayer(GetObject().GetLayer());
        background = &quad.AddComponent<VideoBackground>();
        feed = &quad.AddComponent<MarkerTrackingFeed>();
        feed->background = background;
    }
    feed->SetSource(source.get());
    feed->SetTracker(tracker.get());
}

VideoBackground* ArSession::GetVideoBackground() const {
    return background.Get();
}

// Ids the tracker already knows are skipped, which makes it cheap to call on every frame. Where
// two images share an id, the size of the first one counts.
void ArSession::AddMarkers() {
    for (const TrackedImage* image : TrackedImage::GetAll()) {
        if (image->GetWorld() == GetWorld() && tracker->Find(image->markerId) == nullptr) {
            tracker->AddMarker(image->markerId, image->size);
        }
    }
}

void ArSession::OnLateFrame() {
    if (!IsInitialized()) {
        return;
    }
    // Markers made after initialisation: those of a template instantiated later.
    AddMarkers();
    // The listener hears of state changes; a marker that stays tracked while it moves gets its new
    // pose here. This has to precede PlaceCamera(), which reads the poses from the images.
    for (TrackedImage* image : TrackedImage::GetAll()) {
        if (const TrackedMarker* marker = tracker->Find(image->markerId);
            image->GetWorld() == GetWorld() && marker != nullptr && HasPose(marker->state)) {
            image->SetTracking(marker->state, marker->pose);
        }
    }
    PlaceCamera();
}

// Follows the image with the highest rank. The comparison is strict and starts at 0, so an image
// without a usable state is not chosen, and the first of equals wins: a held marker (1) gives way
// to a detected one (2), but a second detected one changes nothing.
void ArSession::PlaceCamera() {
    const TrackedImage* followed = nullptr;
    for (const TrackedImage* image : TrackedImage::GetAll()) {
        if (image->GetWorld() == GetWorld() && image->IsEnabled() &&
            image->GetObject().IsActiveInHierarchy() &&
            Rank(image->GetState()) > (followed ? Rank(followed->GetState()) : 0)) {
            followed = image;
        }
    }
    // Done before the early return, so the field of view fits the picture even while no marker is
    // seen. The camera then keeps its last place.
    FitCameraToPicture();
    if (followed == nullptr) {
        return;
    }
    const Transform& marker = followed->GetTransform();
    // A copy, so scaling leaves the image's own pose alone. With a scale of 10, a marker seen at a
    // distance of 0.5 puts the camera 5 world units away.
    MarkerPose seen = followed->GetPose();
    // One metre of paper is as many world metres as the marker's object is scaled.
    seen.position *= marker.GetLossyScale().x;
    const CameraPlacement placement =
        PlaceCameraOnMarker(marker.GetPosition(), marker.GetRotation(), seen);
    GetTransform().SetPositionAndRotation(placement.position, placement.rotation);
}

void ArSession::OnDestroy() {
    // The feed may already be gone, as its object is a child of this one. If it is still there, it
    // must let go of the source and tracker before they are freed with the session.
    if (feed) {
        feed->SetSource(nullptr);
        feed->SetTracker(nullptr);
    }
    if (tracker && listener != 0) {
        tracker->RemoveListener(listener);
    }
}

void ArSession::RemoveMainCameraAttachment() {
    if (attachment == 0) {
        return;
    }
    SceneLoaded().RemoveListener(attachment);
    attachment = 0;
}

bool ArSession::IsMainCameraAttachmentSubscribed() {
    return attachment != 0;
}

void ArSession::SubscribeMainCameraAttachment() {
    if (attachment == 0) {
        attachment = SceneLoaded().AddListener(&AttachToMainCamera);
    }
}

std::string FindFirstWebcam(const std::string& devices) {
    std::error_code code;
    std::vector<std::pair<int, std::string>> found;
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception, and the result is empty.
    for (const auto& entry : std::filesystem::directory_iterator(devices, code)) {
        const std::string name = entry.path().filename().string();
        // Accepts "video" followed by one to seven digits, a number that fits an int, so std::stoi
        // cannot overflow. "video" alone and "video-x" are passed over.
        if (!name.starts_with("video") || name.size() == 5 || name.size() > 12 ||
            name.find_first_not_of("0123456789", 5) != std::string::npos) {
            continue;
        }
        found.emplace_back(std::stoi(name.substr(5)), entry.path().string());
    }
    if (found.empty()) {
        return {};
    }
    // Pairs compare by number first, so video2 comes before video10, which comparing the names as
    // text would reverse.
    return std::min_element(found.begin(), found.end())->second;
}

}  // namespace Engine
