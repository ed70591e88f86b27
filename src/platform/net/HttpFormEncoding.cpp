/*
 * Turns form fields into URL-encoded text. The two public encoders share one byte loop,
 * PercentEncode, and differ in the predicate for kept bytes and the case of the hex digits;
 * UrlEncode joins encoded keys and values into a body.
 */
#include "platform/net/HttpFormEncoding.h"

namespace Engine {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool IsKeptInEscapedText(unsigned char c) {
    static constexpr std::string_view escaped = "@&;:<>=?/!#%+$,{}|^[]\"'\\`";
    return c > 0x20 && c <= 0x7E && escaped.find(static_cast<char>(c)) == std::string_view::npos;
}

// Bytes that `keep` accepts stay, a blank becomes "+", every other byte "%" and two hex digits.
template <class Keep>
std::string PercentEncode(std::string_view text, Keep keep, const char* hex) {
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and
        // index outside the digit table. As a byte it gives digits 12 and 3, so "%C3" or "%c3".
        const auto byte = static_cast<unsigned char>(c);
        if (keep(byte)) {
            encoded += c;
        } else if (byte == ' ') {
            // Stays distinguishable from a literal "+", which both predicates reject and which
            // becomes "%2B" or "%2b".
            encoded += '+';
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace

std::string HttpFormEncoding::EncodeComponent(std::string_view text) {
    return PercentEncode(text, IsUnreserved, "0123456789ABCDEF");
}

std::string HttpFormEncoding::EscapeURL(std::string_view text) {
    return PercentEncode(text, IsKeptInEscapedText, "0123456789abcdef");
}

std::string HttpFormEncoding::UrlEncode(const std::vector<HttpFormField>& form) {
    std::string body;
    for (const HttpFormField& field : form) {
        // Even an empty key and value append "=", so the body is empty only before the first
        // field.
        if (!body.empty()) {
            body += '&';
        }
        body += EncodeComponent(field.key);
        body += '=';
        body += EncodeComponent(field.value);
    }
    return body;
}

}  // namespace Engine
