/*
 * Enters the AR types in the shared type registry and then subscribes the session's attachment to
 * the main camera, so that the subscription follows the registration of ArSession.
 */
#include "platform/ar/ArTypes.h"

#include "platform/ar/ArSession.h"
#include "platform/ar/MarkerTrackingFeed.h"
#include "platform/ar/TrackedImage.h"
#include "platform/ar/VideoBackground.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine {

void RegisterArTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<VideoBackground>();
    registry.Register<MarkerTrackingFeed>();
    registry.Register<TrackedImage>();
    registry.Register<ArSession>();
    ArSession::SubscribeMainCameraAttachment();
}

}  // namespace Engine
