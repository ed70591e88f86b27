/*
 * Removes the runtime's attachment once, at creation, and then destroys this component. A standard
 * exception from the removal is logged and not passed on, so the component still goes.
 */
#include "ar/ArAutoAttachBlocker.h"

#include <exception>
#include <string>

#include "platform/ar/ArSession.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace Ar {

void ArAutoAttachBlocker::OnCreate() {
    try {
        Engine::ArSession::RemoveMainCameraAttachment();
    } catch (const std::exception& exception) {
        Engine::Log::Error(
            std::string("Removing the AR runtime's attachment to the main camera failed: ") +
                exception.what(),
            this);
    }
    GetWorld()->Destroy(*this);
}

}  // namespace Ar
