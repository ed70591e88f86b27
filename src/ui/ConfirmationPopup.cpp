/*
 * Forwards a confirmation to the screen's GenericPopup, or logs a warning and drops it when
 * GetInstance finds none.
 */
#include "ui/ConfirmationPopup.h"

#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "ui/GenericPopup.h"

using namespace Dvar;

namespace Ui {

void ConfirmationPopup::Show(const char* caller, const DVarString& title, const DVarString& text,
                             const DVarString& cancel, const DVarString& ok,
                             std::function<void()> onOk, const Engine::Object* context) {
    GenericPopup* popup = GenericPopup::GetInstance();
    if (popup == nullptr) {
        // On this path onOk is never run, so the action waiting for confirmation does not happen.
        Engine::Log::Warning(
            std::string(caller) + ": there is no popup to confirm with; add the screen's popup",
            context);
        return;
    }
    popup->ShowPopup(title, text, cancel, ok, std::move(onOk));
}

}  // namespace Ui
