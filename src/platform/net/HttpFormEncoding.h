#pragma once
// How a text-only form travels as an "application/x-www-form-urlencoded" body, and what a binary
// field's part of a multipart body is named and typed.

#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace Engine {

class HttpFormEncoding {
public:
    static constexpr std::string_view urlEncodedContentType = "application/x-www-form-urlencoded";
    static constexpr std::string_view binaryFileName = "file.dat";
    static constexpr std::string_view binaryContentType = "application/octet-stream";

    // Letters, digits and "-._~" stay, a blank becomes "+", every other byte (UTF-8 included)
    // "%XX" in upper-case hex.
    [[nodiscard]] static std::string EncodeComponent(std::string_view text);
    // A text carried inside a form field that the server decodes twice (the e-mail body): a
    // blank becomes "+"; control bytes, bytes above 0x7E and the characters
    // @&;:<>=?/!#%+$,{}|^[]"'\` become "%xx" in lower-case hex; everything else stays.
    [[nodiscard]] static std::string EscapeURL(std::string_view text);
    // "key=value&key=value" in field order; binary fields are sent as their bytes.
    [[nodiscard]] static std::string UrlEncode(const std::vector<HttpFormField>& form);
};

}  // namespace Engine
