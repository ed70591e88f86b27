// The check of uploaded screenshots; what it accepts has a size within the limits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backend/JpegCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using KorvanServer::JpegCheck;
    const KorvanServer::JpegCheckResult result =
        JpegCheck::Inspect(std::string_view(reinterpret_cast<const char*>(data), size));
    if (result && (result.width < 1 || result.height < 1 || result.width > JpegCheck::maximumSide ||
                   result.height > JpegCheck::maximumSide)) {
        std::abort();
    }
    if (!result && result.error.empty()) {
        std::abort();
    }
    return 0;
}
