#include "platform/ar/ArSession.h"

#include "platform/log/Log.h"

// In the browser the page has no camera source for AR yet (its video would come through
// getUserMedia); the AR mode says so instead of showing a frozen picture.
namespace Engine {

bool ArSession::Initialize() {
    if (IsInitialized()) {
        return true;
    }
    Log::Error("AR: the camera is not available in the browser yet; use the desktop app", this);
    return false;
}

// Without a camera picture there is no lens to follow.
void ArSession::FitCameraToPicture() {}

}  // namespace Engine
