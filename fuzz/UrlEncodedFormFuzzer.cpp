// The URL-encoded form parser; what parses must survive encoding and parsing again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backend/FormFields.h"

// Encodes accepted input and parses it a second time; the fields must come out equal, so the
// encoder has to escape whatever the parser would otherwise read as syntax. Refused input must
// carry an error text and then counts as a normal run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using KorvanServer::FormEncoding;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const KorvanServer::FormParseResult parsed = FormEncoding::ParseUrlEncoded(body);
    if (!parsed) {
        if (parsed.error.empty()) {
            std::abort();
        }
        return 0;
    }
    const KorvanServer::FormParseResult again =
        FormEncoding::ParseUrlEncoded(FormEncoding::EncodeUrlEncoded(*parsed.fields));
    if (!again || again.fields->Fields() != parsed.fields->Fields()) {
        std::abort();
    }
    return 0;
}
