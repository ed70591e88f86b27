#include "platform/net/HttpFormEncoding.h"

namespace Engine {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string HttpFormEncoding::EncodeComponent(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            encoded += c;
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string HttpFormEncoding::UrlEncode(const std::vector<HttpFormField>& form) {
    std::string body;
    for (const HttpFormField& field : form) {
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
