#pragma once
// Registers the AR engine types authored data names (the session, tracked images, the video
// background and the tracking feed) and the runtime's attachment to the main camera.

namespace Engine {

void RegisterArTypes();

}  // namespace Engine
