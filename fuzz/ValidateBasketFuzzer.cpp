// The retailer's basket check; the input is its query string ("ids=...").

#include "ServerFixture.h"
#include "backend/RetailerEndpoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return KorvanFuzz::FuzzFormHandler(data, size, &KorvanServer::RetailerEndpoint::ValidateBasket,
                                       "tokenID");
}
