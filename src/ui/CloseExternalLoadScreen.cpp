#include "ui/CloseExternalLoadScreen.h"

#include "platform/host/HostPageService.h"
#include "ui/RuntimePlatform.h"

namespace Ui {

void CloseExternalLoadScreen::OnCreate() {
    if (RuntimePlatform::IsMobile())
        return;
    // Without a page (the desktop) the call does nothing.
    Engine::HostPageService::Of(*GetWorld()).CloseExternalLoadScreen();
}

}  // namespace Ui
