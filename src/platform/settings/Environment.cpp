/*
 * Wraps one lookup function, taken from the process environment or from a map, so callers get a
 * copied value or nothing from Get() either way.
 */
#include "platform/settings/Environment.h"

#include <cstdlib>
#include <utility>

namespace Engine {

Environment::Environment(Lookup lookupFunction) : lookup(std::move(lookupFunction)) {}

Environment Environment::Process() {
    return Environment([](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated name.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        // Copied, since getenv's buffer can change with the environment.
        return std::string(value);
    });
}

Environment Environment::FromMap(std::map<std::string, std::string, std::less<>> values) {
    return Environment(
        [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
            // std::less<> lets the string_view be searched for without building a string.
            const auto found = values.find(name);
            if (found == values.end()) {
                return std::nullopt;
            }
            return found->second;
        });
}

std::optional<std::string> Environment::Get(std::string_view name) const {
    // Calling an empty std::function would throw.
    if (!lookup) {
        return std::nullopt;
    }
    return lookup(name);
}

}  // namespace Engine
