/*
 * Stands in for a page where there is none: script and attribute requests end in a log message,
 * and links go to the desktop's opener program through a ProcessLauncher. RequestAttributes raises
 * no event, so a caller must not wait for an answer.
 */
#include "platform/host/NativeHostPage.h"

#include <string>

#include "platform/host/PosixProcessLauncher.h"
#include "platform/log/Log.h"

namespace Engine {

NativeHostPage::NativeHostPage() : NativeHostPage(PosixProcessLauncher::Shared()) {}

NativeHostPage::NativeHostPage(ProcessLauncher& launcher_) : launcher(launcher_) {}

void NativeHostPage::RequestAttributes() {
    Log::Message("NativeHostPage: no hosting page, so no address attributes will arrive");
}

void NativeHostPage::CallFunction(std::string_view function, std::string_view argument) {
    (void)argument;
    Log::Message("NativeHostPage: no hosting page, the script function " + std::string(function) +
                 " is not called");
}

void NativeHostPage::EvaluateScript(std::string_view script) {
    Log::Message("NativeHostPage: no hosting page, the script is not evaluated: " +
                 std::string(script));
}

void NativeHostPage::CloseLoadScreen() {
    Log::Message("NativeHostPage: no hosting page, so no loading screen to close");
}

void NativeHostPage::OpenInNewTab(std::string_view link) {
    const std::string quoted = "\"" + std::string(link) + "\"";
    // Stricter than the page's own test, as the link becomes a program argument. A link that
    // passes starts with its scheme, so the opener cannot take it for an option beginning with a
    // dash.
    if (!IsOpenableLink(link)) {
        Log::Warning("NativeHostPage: the link " + quoted +
                     " is not opened: only http, https and mailto links open in the browser");
        return;
    }
    // The link is a separate argument, passed without the quotes used in the log. An empty result
    // counts as started; other text is the reason for the warning.
    const std::string failure =
        launcher.Launch({std::string(kDesktopLinkOpener), std::string(link)});
    if (!failure.empty()) {
        Log::Warning("NativeHostPage: the link " + quoted + " is not opened: " +
                     std::string(kDesktopLinkOpener) + " does not start: " + failure);
        return;
    }
    Log::Message("NativeHostPage: opening " + quoted + " in the system browser");
}

}  // namespace Engine
