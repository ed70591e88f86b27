#pragma once
// How a request proves that it comes from the application: the nonce `tokenID` and the `token`,
// the digest of the nonce immediately followed by the shared secret. The secret is only hashed,
// never sent or logged.

#include <string>
#include <string_view>

#include "platform/settings/Secret.h"
#include "platform/settings/Settings.h"
#include "server/WWWFormPlus.h"

namespace Ostrum::ServerUtilities {

class RequestEnvelope {
public:
    // MD5Hash, SHA256Hash or SHA256Hash in Base64 of nonce + secret.
    [[nodiscard]] static std::string Token(std::string_view nonce, const Engine::Secret& secret,
                                           Engine::HashMethod method = Engine::HashMethod::Md5);
    // Adds `tokenID` = nonce, then `token` (MD5).
    static void Sign(WWWFormPlus& form, std::string_view nonce, const Engine::Secret& secret);
};

}  // namespace Ostrum::ServerUtilities
