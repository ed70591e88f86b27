/*
 * Each new picture goes to the tracker before the background, so tracking notifications come
 * before that picture is shown.
 */
#include "platform/ar/MarkerTrackingFeed.h"

#include "platform/ar/FrameSource.h"
#include "platform/ar/MarkerTracker.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"

namespace Engine {

void MarkerTrackingFeed::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("background", background);
}

void MarkerTrackingFeed::OnFrame() {
    if (source == nullptr || !source->Read(frame)) {
        return;
    }
    if (tracker != nullptr) {
        // Outside a world every picture is stamped 0.0, so no time passes for the tracker.
        tracker->Track(frame, GetWorld() ? GetWorld()->GetTime() : 0.0);
        ++trackedFrames;
    }
    if (background) {
        background->SetFrame(frame);
    }
}

}  // namespace Engine
