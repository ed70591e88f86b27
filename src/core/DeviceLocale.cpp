/*
 * Holds one process-wide locale, filled by the first read or by an explicit set, and registers a
 * callback that empties it again.
 */
#include "core/DeviceLocale.h"

#include <optional>
#include <stdexcept>

#include "platform/scene/ProcessState.h"

namespace StandardConfigurator {

namespace {

std::optional<std::locale>& Chosen() {
    static std::optional<std::locale> locale;
    return locale;
}

const bool kRegistered = Engine::ProcessState::Register([] { Chosen().reset(); });

}  // namespace

const std::locale& DeviceLocale::Get() {
    std::optional<std::locale>& locale = Chosen();
    if (!locale) {
        // The constructor throws for a locale the system lacks; the classic one always exists.
        try {
            locale = std::locale("");
        } catch (const std::runtime_error&) {
            locale = std::locale::classic();
        }
    }
    return *locale;
}

void DeviceLocale::Set(const std::locale& locale) {
    Chosen() = locale;
}

}  // namespace StandardConfigurator
