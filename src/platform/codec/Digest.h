#pragma once
// Message digests (MD5, SHA-256) for signing requests, as lower-case hex or Base64 text.
// Byte sequences travel as std::string / std::string_view throughout the codecs.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class Digest {
public:
    using Md5Bytes = std::array<std::uint8_t, 16>;
    using Sha256Bytes = std::array<std::uint8_t, 32>;

    [[nodiscard]] static Md5Bytes Md5(std::string_view bytes);
    [[nodiscard]] static Sha256Bytes Sha256(std::string_view bytes);

    // 32 lower-case hexadecimal digits.
    [[nodiscard]] static std::string Md5Hex(std::string_view bytes);
    // 64 lower-case hexadecimal digits.
    [[nodiscard]] static std::string Sha256Hex(std::string_view bytes);
    // Standard Base64 of the 32 digest bytes: 44 characters, the last one "=".
    [[nodiscard]] static std::string Sha256Base64(std::string_view bytes);

    // The 7-bit ASCII form that signed texts are hashed in: every code point outside ASCII
    // becomes one "?", and so does each ill-formed part of invalid UTF-8.
    [[nodiscard]] static std::string ToAsciiQuestionMarks(std::string_view utf8);
};

}  // namespace Engine
