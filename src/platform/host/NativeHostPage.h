#pragma once
// The hosting page of a run without one: an empty address, no attributes, and script calls that
// only leave a message in the log. Links open in the desktop's own browser or mail program.

#include <string_view>

#include "platform/host/HostPage.h"

namespace Engine {

class ProcessLauncher;

// The program that hands a link to the desktop's browser or mail program.
#ifdef __APPLE__
inline constexpr std::string_view kDesktopLinkOpener = "open";
#else
inline constexpr std::string_view kDesktopLinkOpener = "xdg-open";
#endif

class NativeHostPage final : public HostPage {
public:
    // Links are opened through `launcher`, which must outlive the page.
    NativeHostPage();
    explicit NativeHostPage(ProcessLauncher& launcher);

    [[nodiscard]] bool HasPage() const override { return false; }
    [[nodiscard]] std::string GetAddress() const override { return {}; }
    void RequestAttributes() override;
    void CallFunction(std::string_view function, std::string_view argument) override;
    void EvaluateScript(std::string_view script) override;
    void CloseLoadScreen() override;
    // Starts the link opener with the link as its one argument and does not wait for it; any
    // link but an http, https or mailto one is refused with a warning.
    void OpenInNewTab(std::string_view link) override;

private:
    ProcessLauncher& launcher;
};

}  // namespace Engine
