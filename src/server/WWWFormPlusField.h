#pragma once
// One named field of a request form: text, or bytes when `binary` is set.

#include <string>

#include "platform/reflect/FieldVisitor.h"

namespace Ostrum::ServerUtilities {

struct WWWFormPlusField {
    std::string key;
    // Not sent when the field is binary.
    std::string value;
    std::string bytes;
    bool binary = false;

    // Authored forms carry fixed text fields only.
    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("key", key);
        visitor("value", value);
    }
};

}  // namespace Ostrum::ServerUtilities
