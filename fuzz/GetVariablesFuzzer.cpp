// The dynamic-variable endpoint, signed with its own secret; the input is its form body.

#include "ServerFixture.h"
#include "backend/DynamicVariableEndpoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return KorvanFuzz::FuzzFormHandler(
        data, size, &KorvanServer::DynamicVariableEndpoint::GetVariables, "tokenID", true);
}
