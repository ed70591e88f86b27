/*
 * Turns bad form input into failure replies before a handler does its work. The checks return an
 * empty optional when the request passes, so a handler can send back the first reply it gets.
 * Values repeated in a malformed-field reply go through QuotedForStatus, which keeps them short.
 */
#include "backend/detail/RequestChecks.h"

#include <charconv>

#include "backend/TokenChecker.h"

namespace KorvanServer::detail {

std::optional<Reply> MissingField(const FormFields& form,
                                  std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        if (!form.Contains(key)) {
            return Reply::Failure("Missing form field \"" + std::string(key) + "\"");
        }
    }
    return std::nullopt;
}

std::optional<Reply> InvalidToken(std::string_view nonce, std::string_view token,
                                  const Engine::Secret& secret, Engine::HashMethod method) {
    if (TokenChecker::Matches(nonce, token, secret, method)) {
        return std::nullopt;
    }
    return Reply::Failure("Invalid token: the request is not signed with this server's secret");
}

std::optional<Reply> TooLong(const FormFields& form, std::string_view key, std::size_t limit) {
    const std::optional<std::string_view> value = form.Find(key);
    // An absent field is not too long, and a value of exactly the limit passes.
    if (!value || value->size() <= limit) {
        return std::nullopt;
    }
    return Reply::Failure("Form field \"" + std::string(key) + "\" is too long (" +
                          std::to_string(value->size()) + " bytes; the limit is " +
                          std::to_string(limit) + ")");
}

std::optional<int> ParseWholeNumber(std::string_view text) {
    const std::string_view digits = text;
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // The whole text must be used up: "-5" gives -5, while "12a" stops early, "+5" does not parse
    // and "2147483648" is out of range for a 32-bit int.
    if (digits.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

Reply MalformedField(std::string_view key, std::string_view expected, std::string_view value) {
    return Reply::Failure("Malformed form field \"" + std::string(key) + "\": expected " +
                          std::string(expected) + ", got " + QuotedForStatus(value));
}

std::string_view Field(const FormFields& form, std::string_view key) {
    // An absent field reads as empty text here, so the caller cannot tell the two apart.
    return form.Find(key).value_or(std::string_view());
}

std::string QuotedForStatus(std::string_view text) {
    constexpr std::size_t shown = 80;
    std::string quoted = "\"";
    quoted += text.substr(0, shown);
    // The dots mark a cut: 80 bytes appear whole, 81 bytes appear as the first 80 and "...".
    quoted += text.size() > shown ? "...\"" : "\"";
    return quoted;
}

}  // namespace KorvanServer::detail
