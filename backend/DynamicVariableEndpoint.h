#pragma once
// The dynamic-variable endpoint (its address is a deployment setting): the complete variable
// list of one language, signed with the endpoint's own secret and hash method.

#include "backend/FormFields.h"
#include "backend/Reply.h"
#include "backend/ServerContext.h"

namespace KorvanServer {

class DynamicVariableEndpoint {
public:
    // Fields: whatever fixed fields the client's container carries (not read), then tokenID
    // (long time), languageID, token.
    [[nodiscard]] static Reply GetVariables(const FormFields& form, ServerContext& context);
};

}  // namespace KorvanServer
