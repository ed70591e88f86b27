// The country list endpoint; the input is its form body.

#include "ServerFixture.h"
#include "backend/CatalogueEndpoints.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return KorvanFuzz::FuzzFormHandler(data, size, &KorvanServer::CatalogueEndpoints::GetCountries,
                                       "tokenID");
}
