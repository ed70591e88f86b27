#pragma once
// The checks every endpoint starts with, each answering the failure reply it would send, so a
// handler reads as a list of conditions followed by its real work.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "backend/FormFields.h"
#include "backend/Reply.h"
#include "platform/settings/Secret.h"
#include "platform/settings/Settings.h"

namespace KorvanServer::detail {

// The first listed field the form lacks, as a failure.
[[nodiscard]] std::optional<Reply> MissingField(const FormFields& form,
                                                std::initializer_list<std::string_view> keys);
// A failure when `token` is not the digest of `nonce` and the secret.
[[nodiscard]] std::optional<Reply> InvalidToken(
    std::string_view nonce, std::string_view token, const Engine::Secret& secret,
    Engine::HashMethod method = Engine::HashMethod::Md5);
// A failure when a field is longer than `limit` bytes.
[[nodiscard]] std::optional<Reply> TooLong(const FormFields& form, std::string_view key,
                                           std::size_t limit);

// An optional minus sign and decimal digits within the int range, nothing else.
[[nodiscard]] std::optional<int> ParseWholeNumber(std::string_view text);
[[nodiscard]] Reply MalformedField(std::string_view key, std::string_view expected,
                                   std::string_view value);
// The field's text; only call after MissingField said it is there.
[[nodiscard]] std::string_view Field(const FormFields& form, std::string_view key);
// `text` quoted for a status, cut after 80 bytes so a status never repeats a whole upload.
[[nodiscard]] std::string QuotedForStatus(std::string_view text);

}  // namespace KorvanServer::detail
