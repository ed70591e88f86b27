/*
 * Decides which links may be opened and opens them from a page by evaluating a window.open script.
 * The scheme test alone guards the page route, while IsOpenableLink adds a byte test before it.
 */
#include "platform/host/HostPage.h"

#include <string>

#include "platform/codec/AsciiText.h"
#include "platform/host/HostPageService.h"
#include "platform/log/Log.h"

namespace Engine {

void HostPage::OpenInNewTab(std::string_view link) {
    if (!HasOpenableScheme(link)) {
        Log::Warning("HostPage: the link \"" + std::string(link) +
                     "\" is not opened: only http, https and mailto links open in the browser");
        return;
    }
    // The link becomes a quoted, escaped literal, so a quote or backslash in it cannot end the
    // string and run as script.
    EvaluateScript("window.open(" + HostPageService::ScriptStringLiteral(link) + ", \"_blank\")");
}

bool HostPage::HasOpenableScheme(std::string_view link) {
    const std::size_t colon = link.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view scheme = link.substr(0, colon);
    const std::string_view rest = link.substr(colon + 1);
    if (EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https")) {
        return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
    }
    return EqualsIgnoringCase(scheme, "mailto") && !rest.empty();
}

bool HostPage::IsOpenableLink(std::string_view link) {
    for (const char c : link) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return HasOpenableScheme(link);
}

}  // namespace Engine
