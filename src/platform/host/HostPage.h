#pragma once
// The web page hosting the application, as the application sees it: the page's address, its
// script functions and its loading screen. Backends: native (no page), scripted (tests), and
// the browser's in the web build. Calls into the page never wait for an answer.

#include <string>
#include <string_view>

namespace Engine {

class HostPage {
public:
    virtual ~HostPage() = default;

    // False when the application runs without a page (desktop, phones and tablets).
    [[nodiscard]] virtual bool HasPage() const = 0;
    // The page's address; empty without a page.
    [[nodiscard]] virtual std::string GetAddress() const = 0;
    // Tells the page the application waits for its address attributes; the page answers later
    // through HostPageService::GetAttributes or gives up through GetAttributesTimeout.
    virtual void RequestAttributes() = 0;
    // Calls the page's script function `function` with one text argument.
    virtual void CallFunction(std::string_view function, std::string_view argument) = 0;
    // Evaluates `script` in the page.
    virtual void EvaluateScript(std::string_view script) = 0;
    // Opens `link` in a new tab of the browser: a page evaluates window.open with the target
    // "_blank"; the desktop, having no page, opens the system browser. A page refuses, with a
    // warning, a link of any scheme but http, https and mailto (a javascript: link would run
    // in the page).
    virtual void OpenInNewTab(std::string_view link);

    // An http or https link with a host, or a mailto link with an address.
    [[nodiscard]] static bool HasOpenableScheme(std::string_view link);
    // One that also has no space or control character: what the desktop's browser or mail
    // program may be handed on a command line.
    [[nodiscard]] static bool IsOpenableLink(std::string_view link);
    // Closes the loading screen the page shows until the application runs.
    virtual void CloseLoadScreen() = 0;
};

}  // namespace Engine
