/*
 * Carries calls both ways between the application and the page's script. Outgoing calls run at
 * once through the EM_JS functions, while incoming ones enter through the exported C functions and
 * wait in the `arrivals` of the single object behind Page(). PlatformHostPageFrame then passes
 * them to the service.
 */
#include "platform/host/web/BrowserHostPage.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/host/HostPageService.h"
#include "platform/host/detail/PlatformHostPage.h"
#include "platform/log/Log.h"

// clang-format off
EM_JS(char*, korvan_page_address, (), {
    const address = String(window.location.href);
    const size = lengthBytesUTF8(address) + 1;
    const buffer = _malloc(size);
    stringToUTF8(address, buffer, size);
    return buffer;
});

// 1 when the page has the function and it was called; never waits for what it returns.
EM_JS(int, korvan_page_call, (const char* name, const char* argument, int withArgument), {
    const f = window[UTF8ToString(name)];
    if (typeof f !== "function") return 0;
    try {
        if (withArgument) f(UTF8ToString(argument)); else f();
    } catch (e) {
        // A function that throws still counts as called: the error goes to the console and the
        // result stays 1, so callers warn only about a missing function.
        console.error(e);
    }
    return 1;
});

// Calling eval through a comma expression makes it indirect, so the script runs in the page's
// global scope and sees none of this function's locals.
EM_JS(void, korvan_page_evaluate, (const char* script), {
    try {
        (0, eval)(UTF8ToString(script));
    } catch (e) {
        console.error(e);
    }
});
// clang-format on

namespace Engine {
namespace {

BrowserHostPage& Page() {
    static BrowserHostPage page;
    return page;
}

}  // namespace

std::string BrowserHostPage::GetAddress() const {
    char* address = korvan_page_address();
    std::string text(address);
    // The script side allocated the buffer with _malloc and hands over its ownership, so it is
    // released once copied.
    std::free(address);
    return text;
}

void BrowserHostPage::RequestAttributes() {
    const std::string name(requestAttributesFunction);
    if (korvan_page_call(name.c_str(), "", 0) == 0) {
        Log::Warning("BrowserHostPage: the page has no " + name +
                     " function, so no address attributes will arrive");
    }
}

void BrowserHostPage::CallFunction(std::string_view function, std::string_view argument) {
    // A string_view need not end in a null, which UTF8ToString relies on; hence the copies.
    const std::string name(function);
    const std::string text(argument);
    if (korvan_page_call(name.c_str(), text.c_str(), 1) == 0) {
        Log::Warning("BrowserHostPage: the page has no script function " + name);
    }
}

void BrowserHostPage::EvaluateScript(std::string_view script) {
    korvan_page_evaluate(std::string(script).c_str());
}

void BrowserHostPage::CloseLoadScreen() {
    korvan_page_call(std::string(closeLoadScreenFunction).c_str(), "", 0);
}

void BrowserHostPage::ReceiveAttributes(std::string param) {
    arrivals.push_back({false, std::move(param)});
}

void BrowserHostPage::ReceiveTimeout(std::string id) {
    arrivals.push_back({true, std::move(id)});
}

void BrowserHostPage::Deliver(HostPageService& service) {
    // A handler may make the page answer again; that waits for the next frame.
    const std::vector<Arrival> now = std::move(arrivals);
    // Emptied before the first handler runs, so that new arrivals never join the list being looped
    // over.
    arrivals.clear();
    for (const Arrival& arrival : now) {
        if (arrival.timeout) {
            service.GetAttributesTimeout(arrival.text);
        } else {
            service.GetAttributes(arrival.text);
        }
    }
}

namespace detail {

HostPage& PlatformHostPage(HostPageService&) {
    return Page();
}

void PlatformHostPageFrame(HostPageService& service) {
    Page().Deliver(service);
}

}  // namespace detail
}  // namespace Engine

// The page's calls into the application (Module.ccall from the page's script).
extern "C" {

// The text is copied at once, because a string passed through ccall lives only for that call. Null
// becomes empty, as a std::string cannot be built from it.
EMSCRIPTEN_KEEPALIVE void KorvanGetAttributes(const char* param) {
    Engine::Page().ReceiveAttributes(param != nullptr ? param : "");
}

EMSCRIPTEN_KEEPALIVE void KorvanGetAttributesTimeout(const char* id) {
    Engine::Page().ReceiveTimeout(id != nullptr ? id : "");
}
}
