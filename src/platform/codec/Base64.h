#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding) for binary fields sent as text, such as the
// e-mail screenshot. Decoding is strict: anything an encoder would not produce is an error.

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct Base64DecodeResult {
    std::optional<std::string> bytes;
    std::string error;  // set when bytes is empty

    explicit operator bool() const { return bytes.has_value(); }
};

class Base64 {
public:
    [[nodiscard]] static std::string Encode(std::string_view bytes);
    // Rejects line breaks and other whitespace, missing or misplaced padding, characters outside
    // the alphabet and non-zero bits after the last byte.
    [[nodiscard]] static Base64DecodeResult Decode(std::string_view text);
};

}  // namespace Engine
