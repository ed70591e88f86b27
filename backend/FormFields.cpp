/*
 * Converts between URL-encoded form text and an ordered list of key and value pairs. Parsing cuts
 * the body at "&" and at the first "=" before it decodes the pieces, so an encoded "%26" or "%3D"
 * is never mistaken for a separator. One malformed piece fails the whole parse, and no partial
 * form is returned.
 */
#include "backend/FormFields.h"

#include "platform/codec/AsciiText.h"

namespace KorvanServer {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

}  // namespace

FormFields::FormFields(std::initializer_list<std::pair<std::string, std::string>> initial) {
    for (const auto& [key, value] : initial) {
        Add(key, value);
    }
}

// Repeated keys are stored as well and show up in Size and Fields; it is the search order of Find
// that lets the first one win.
void FormFields::Add(std::string key, std::string value) {
    fields.emplace_back(std::move(key), std::move(value));
}

bool FormFields::Contains(std::string_view key) const {
    return Find(key).has_value();
}

// The view points into the stored value, so it must not outlive the form or a change to it.
std::optional<std::string_view> FormFields::Find(std::string_view key) const {
    for (const auto& [fieldKey, value] : fields) {
        if (fieldKey == key) {
            return std::string_view(value);
        }
    }
    return std::nullopt;
}

PercentDecodeResult FormEncoding::PercentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            decoded.push_back(' ');
            continue;
        }
        if (c != '%') {
            decoded.push_back(c);
            continue;
        }
        // A missing digit counts as -1 like a wrong one, so "%4" at the end of the text fails
        // without reading past it.
        const int high = i + 1 < text.size() ? Engine::HexDigitValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? Engine::HexDigitValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            return {std::nullopt, "\"%\" at offset " + std::to_string(i) +
                                      " is not followed by two hexadecimal digits"};
        }
        // "%4A" gives 4 * 16 + 10 = 74, the letter "J".
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return {std::move(decoded), {}};
}

FormParseResult FormEncoding::ParseUrlEncoded(std::string_view body) {
    FormFields fields;
    for (const std::string_view pair : Engine::SplitText(body, '&')) {
        if (pair.empty()) {
            continue;
        }
        // Without "=" the whole pair is the key and the value is empty; "a=b=c" gives the value
        // "b=c".
        const std::size_t equals = pair.find('=');
        const std::string_view rawKey = pair.substr(0, equals);
        const std::string_view rawValue =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        PercentDecodeResult key = PercentDecode(rawKey);
        if (!key) {
            return {std::nullopt, "malformed form field name: " + key.error};
        }
        PercentDecodeResult value = PercentDecode(rawValue);
        if (!value) {
            return {std::nullopt,
                    "malformed value of form field " + *key.text + ": " + value.error};
        }
        fields.Add(std::move(*key.text), std::move(*value.text));
    }
    return {std::move(fields), {}};
}

std::string FormEncoding::PercentEncode(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // As a signed char, a byte from 0x80 up would be negative and index outside digits. 0xE9
        // becomes "%E9".
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            encoded.push_back(c);
        } else if (byte == ' ') {
            encoded.push_back('+');
        } else {
            encoded.push_back('%');
            encoded.push_back(digits[byte >> 4]);
            encoded.push_back(digits[byte & 0x0F]);
        }
    }
    return encoded;
}

std::string FormEncoding::EncodeUrlEncoded(const FormFields& fields) {
    std::string body;
    for (const auto& [key, value] : fields.Fields()) {
        // Each pair adds at least its "=", so the body is empty only before the first one.
        if (!body.empty()) {
            body.push_back('&');
        }
        body += PercentEncode(key);
        body.push_back('=');
        body += PercentEncode(value);
    }
    return body;
}

}  // namespace KorvanServer
