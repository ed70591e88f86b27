#pragma once
// Runs the AR camera's picture through once a frame: the newest frame of the source is tracked
// (so tracking notifications arrive during the frame hooks, on the main thread) and shown by the
// video background. The source and the tracker are owned by whoever sets them up (the AR mode).

#include "platform/ar/VideoBackground.h"
#include "platform/codec/Image.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Engine {

class FrameSource;
class MarkerTracker;

class MarkerTrackingFeed : public Component {
    KORVAN_OBJECT(MarkerTrackingFeed, Component)
public:
    // None: the frames are tracked but not shown.
    Ref<VideoBackground> background;

    // enabled, background.
    void VisitFields(FieldVisitor& visitor) override;

    // Both must outlive this component or be set to none first.
    void SetSource(FrameSource* newSource) { source = newSource; }
    void SetTracker(MarkerTracker* newTracker) { tracker = newTracker; }

    // A frame without a new picture (a webcam between frames) tracks nothing, so markers keep
    // their states; the source's end leaves the last picture shown.
    void OnFrame() override;

    // How many pictures were tracked.
    [[nodiscard]] int GetTrackedFrames() const { return trackedFrames; }

private:
    FrameSource* source = nullptr;
    MarkerTracker* tracker = nullptr;
    Image frame;
    int trackedFrames = 0;
};

}  // namespace Engine
