/*
 * Derives a token from a nonce and the shared secret and writes both into a form. Token offers a
 * choice of digests, while Sign relies on its default.
 */
#include "server/RequestEnvelope.h"

#include "server/Extensions.h"

namespace Ostrum::ServerUtilities {

std::string RequestEnvelope::Token(std::string_view nonce, const Engine::Secret& secret,
                                   Engine::HashMethod method) {
    std::string signedText(nonce);
    signedText += secret.Reveal();
    switch (method) {
        case Engine::HashMethod::Sha256:
            return Extensions::SHA256Hash(signedText, false);
        case Engine::HashMethod::Sha256Base64:
            return Extensions::SHA256Hash(signedText, true);
        // Leaves the switch for the MD5 return below, which also gives a result for a value that
        // no case names.
        case Engine::HashMethod::Md5:
            break;
    }
    return Extensions::MD5Hash(signedText);
}

void RequestEnvelope::Sign(WWWFormPlus& form, std::string_view nonce,
                           const Engine::Secret& secret) {
    // The token is computed from this same nonce, so the two fields are valid only as a pair.
    form.AddField("tokenID", nonce);
    form.AddField("token", std::string_view(Token(nonce, secret)));
}

}  // namespace Ostrum::ServerUtilities
