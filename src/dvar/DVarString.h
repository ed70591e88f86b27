#pragma once
// A text that authored components name by dynamic-variable key and fallback; it reads the
// store each time its value is asked for.

#include <string>

#include "platform/reflect/FieldVisitor.h"

namespace Dvar {

struct DVarString {
    std::string key;
    std::string fallback;

    [[nodiscard]] const std::string& Key() const { return key; }
    [[nodiscard]] const std::string& Fallback() const { return fallback; }
    [[nodiscard]] std::string Value() const;
    operator std::string() const { return Value(); }

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("key", key);
        visitor("fallback", fallback);
    }
};

}  // namespace Dvar
