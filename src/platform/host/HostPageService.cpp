#include "platform/host/HostPageService.h"

#include <cstdio>

#include "platform/host/NativeHostPage.h"
#include "platform/host/PosixProcessLauncher.h"

namespace Engine {
namespace {

NativeHostPage& NativePage() {
    static NativeHostPage native;
    return native;
}

}  // namespace

HostPageService::HostPageService(World& world) : owner(world), current(&NativePage()) {
    // The browsers the desktop page started are collected once they end, never waited for.
    systemId =
        world.AddSystem(SystemPhase::Input, [](World&) { PosixProcessLauncher::Shared().Reap(); });
}

HostPageService::~HostPageService() {
    owner.RemoveSystem(systemId);
}

void HostPageService::Install(HostPage* page) {
    current = page ? page : &NativePage();
}

void HostPageService::OpenMagento(std::string_view itemList) {
    current->CallFunction(openMagentoFunction, itemList);
}

void HostPageService::OpenInNewTab(std::string_view link) {
    current->OpenInNewTab(link);
}

void HostPageService::CloseExternalLoadScreen() {
    current->CloseLoadScreen();
}

void HostPageService::GetAttributes(const std::string& param) {
    received = PageAttributes::Parse(param);
    // A copy, so a handler that asks again for the attributes cannot pull them from under it.
    const PageAttributes attributes = *received;
    onAttributes.Invoke(attributes);
}

void HostPageService::GetAttributesTimeout(const std::string& id) {
    onAttributesTimeout.Invoke(id);
}

std::string HostPageService::ScriptStringLiteral(std::string_view text) {
    std::string literal = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                literal += "\\\"";
                break;
            case '\\':
                literal += "\\\\";
                break;
            case '\n':
                literal += "\\n";
                break;
            case '\r':
                literal += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    literal += escaped;
                } else {
                    literal.push_back(c);
                }
        }
    }
    literal += '"';
    return literal;
}

}  // namespace Engine
