// The server's check of uploaded scene documents.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backend/SceneDocument.h"

// Aborts when the check contradicts itself: an accepted document may hold at most maximumProducts
// product keys, and a refused one must come with an error text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using KorvanServer::SceneDocument;
    const KorvanServer::SceneDocumentCheck check =
        SceneDocument::Check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (check ? check.productKeys.size() > SceneDocument::maximumProducts : check.error.empty()) {
        std::abort();
    }
    return 0;
}
