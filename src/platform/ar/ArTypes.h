#pragma once
// Registers the AR engine types authored data names (the video background and the tracking feed).

namespace Engine {

void RegisterArTypes();

}  // namespace Engine
