#pragma once
// Registers the AR engine types authored data names (the video background).

namespace Engine {

void RegisterArTypes();

}  // namespace Engine
