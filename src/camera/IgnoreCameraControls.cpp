/*
 * Switches the camera component off on press and back on at release, if a camera is registered.
 */
#include "camera/IgnoreCameraControls.h"

#include "camera/MOPZCamera.h"

namespace StandardConfigurator {

void IgnoreCameraControls::OnUiPress(bool isDown) {
    if (MOPZCamera* camera = MOPZCamera::instance.Get())
        camera->SetEnabled(!isDown);
}

}  // namespace StandardConfigurator
