/*
 * Rebuilds the token expected for a nonce and secret and compares it with the one received.
 * Matches joins the two steps and refuses early when no secret is set.
 */
#include "backend/TokenChecker.h"

#include "platform/codec/Digest.h"

namespace KorvanServer {

std::string TokenChecker::Digest(std::string_view nonce, const Engine::Secret& secret,
                                 Engine::HashMethod method) {
    std::string input(nonce);
    input += secret.Reveal();
    const std::string ascii = Engine::Digest::ToAsciiQuestionMarks(input);
    switch (method) {
        case Engine::HashMethod::Sha256:
            return Engine::Digest::Sha256Hex(ascii);
        case Engine::HashMethod::Sha256Base64:
            return Engine::Digest::Sha256Base64(ascii);
        // Leaves the switch for the shared return below, which gives every path a result.
        case Engine::HashMethod::Md5:
            break;
    }
    return Engine::Digest::Md5Hex(ascii);
}

bool TokenChecker::Matches(std::string_view nonce, std::string_view token,
                           const Engine::Secret& secret, Engine::HashMethod method) {
    // An unset secret would make every token computable by anyone.
    if (secret.IsEmpty()) {
        return false;
    }
    // The comparison is exact, so an MD5 token in upper-case hex does not match.
    return ConstantTimeEquals(Digest(nonce, secret, method), token);
}

bool TokenChecker::ConstantTimeEquals(std::string_view a, std::string_view b) {
    // The digest's length is public, so only the contents need a branch-free comparison.
    unsigned difference = a.size() == b.size() ? 0U : 1U;
    // The shorter length keeps both reads in bounds; an empty token skips the loop and fails on
    // the length difference alone.
    const std::size_t length = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < length; ++i) {
        // OR keeps every bit once set: "a" against "b" gives 3, and later equal bytes cannot clear
        // it.
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    }
    return difference == 0;
}

}  // namespace KorvanServer
