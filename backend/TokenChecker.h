#pragma once
// Recomputes a request's `token` from its nonce and a shared secret and compares it in constant
// time, so a caller cannot learn a valid token from how long a refusal takes.

#include <string>
#include <string_view>

#include "platform/settings/Secret.h"
#include "platform/settings/Settings.h"

namespace KorvanServer {

class TokenChecker {
public:
    // The digest of nonce + secret over their ASCII form (other characters count as "?"), as
    // the client computes it: lower-case hex for MD5 and Sha256, Base64 for Sha256Base64.
    [[nodiscard]] static std::string Digest(std::string_view nonce, const Engine::Secret& secret,
                                            Engine::HashMethod method);
    [[nodiscard]] static bool Matches(std::string_view nonce, std::string_view token,
                                      const Engine::Secret& secret,
                                      Engine::HashMethod method = Engine::HashMethod::Md5);
    // Takes as long for a mismatch in the first byte as in the last.
    [[nodiscard]] static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace KorvanServer
