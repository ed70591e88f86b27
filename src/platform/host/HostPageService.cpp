/*
 * Passes calls between the application and whichever HostPage is current. Outgoing calls go
 * straight to that page; incoming attributes are parsed, stored and then announced to listeners.
 */
#include "platform/host/HostPageService.h"

#include <cstdio>

#include "platform/host/detail/PlatformHostPage.h"

namespace Engine {

// The platform page receives this service while it is still being built: the events already exist,
// but systemId and received do not yet.
HostPageService::HostPageService(World& world)
    : owner(world), current(&detail::PlatformHostPage(*this)) {
    systemId = world.AddSystem(SystemPhase::Input,
                               [this](World&) { detail::PlatformHostPageFrame(*this); });
}

HostPageService::~HostPageService() {
    // The system's callback holds a pointer to this service, so it must not outlive it.
    owner.RemoveSystem(systemId);
}

void HostPageService::Install(HostPage* page) {
    current = page ? page : &detail::PlatformHostPage(*this);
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
    // Stored before the event is raised, so a listener calling GetReceivedAttributes already sees
    // the new set, which replaces the earlier one entirely.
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
                    // Bytes from 0x80 up also pass unchanged, so UTF-8 text keeps its encoding.
                    literal.push_back(c);
                }
        }
    }
    literal += '"';
    return literal;
}

}  // namespace Engine
