/*
 * Keeps a secret's text out of printed output: ToString() tells only whether one is set, and
 * PrintTo() uses it.
 */
#include "platform/settings/Secret.h"

#include <ostream>
#include <utility>

namespace Engine {

Secret::Secret(std::string text) : value(std::move(text)) {}

std::string Secret::ToString() const {
    return value.empty() ? "[not set]" : "[redacted]";
}

void PrintTo(const Secret& secret, std::ostream* stream) {
    *stream << secret.ToString();
}

}  // namespace Engine
