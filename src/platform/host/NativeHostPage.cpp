#include "platform/host/NativeHostPage.h"

#include <string>

#include "platform/codec/AsciiText.h"
#include "platform/host/LocalFormPage.h"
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
    if (!IsOpenableLink(link)) {
        Log::Warning("NativeHostPage: the link " + quoted +
                     " is not opened: only http, https and mailto links open in the browser");
        return;
    }
    const std::string failure =
        launcher.Launch({std::string(kDesktopLinkOpener), std::string(link)});
    if (!failure.empty()) {
        Log::Warning("NativeHostPage: the link " + quoted + " is not opened: " +
                     std::string(kDesktopLinkOpener) + " does not start: " + failure);
        return;
    }
    Log::Message("NativeHostPage: opening " + quoted + " in the system browser");
}

bool NativeHostPage::IsOpenableLink(std::string_view link) {
    if (LocalFormPage::IsWebAddress(link) || LocalFormPage::IsPageLink(link)) {
        return true;
    }
    for (const char c : link) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    const std::size_t colon = link.find(':');
    return colon != std::string_view::npos && EqualsIgnoringCase(link.substr(0, colon), "mailto") &&
           colon + 1 < link.size();
}

}  // namespace Engine
