#pragma once
// The envelope of every configurator-server reply, read from the same JSON object as the
// reply's own record.

#include <string>

#include "platform/reflect/FieldVisitor.h"

namespace Ostrum::ServerUtilities {

struct WebResponseMsg {
    bool success = false;
    std::string status;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("success", success);
        visitor("status", status);
    }
};

}  // namespace Ostrum::ServerUtilities
