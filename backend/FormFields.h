#pragma once
// The named fields of one form POST, in the order they arrived, with the URL-encoded parser and
// the percent-decoding that both form encoding and the e-mail body's own escaping use.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KorvanServer {

class FormFields {
public:
    FormFields() = default;
    FormFields(std::initializer_list<std::pair<std::string, std::string>> fields);

    // A repeated key keeps its first value, as the client's form reads the first field too.
    void Add(std::string key, std::string value);

    [[nodiscard]] bool Contains(std::string_view key) const;
    // The first value of `key`, or none when the form has no such field.
    [[nodiscard]] std::optional<std::string_view> Find(std::string_view key) const;
    [[nodiscard]] std::size_t Size() const { return fields.size(); }
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& Fields() const {
        return fields;
    }

private:
    std::vector<std::pair<std::string, std::string>> fields;
};

struct FormParseResult {
    std::optional<FormFields> fields;
    std::string error;  // set when fields is empty

    explicit operator bool() const { return fields.has_value(); }
};

struct PercentDecodeResult {
    std::optional<std::string> text;
    std::string error;  // set when text is empty

    explicit operator bool() const { return text.has_value(); }
};

class FormEncoding {
public:
    // "application/x-www-form-urlencoded": pairs joined by "&", "=" between key and value.
    [[nodiscard]] static FormParseResult ParseUrlEncoded(std::string_view body);
    // "+" becomes a blank and "%" with two hexadecimal digits becomes that byte; a "%" without
    // two digits after it is an error rather than a guess.
    [[nodiscard]] static PercentDecodeResult PercentDecode(std::string_view text);
    // The inverse for tests and clients: unreserved characters stay, a blank becomes "+".
    [[nodiscard]] static std::string PercentEncode(std::string_view text);
    [[nodiscard]] static std::string EncodeUrlEncoded(const FormFields& fields);
};

}  // namespace KorvanServer
