/*
 * Checks how a request token is made and compared. Digest hashes the nonce with the secret
 * directly after it, and Matches accepts only the exact MD5 text of that. The expected values come
 * from Engine::Digest on hand-joined strings, so the joining itself is tested too.
 */
#include "backend/TokenChecker.h"

#include <gtest/gtest.h>

#include <cctype>

#include "platform/codec/Digest.h"

namespace {

using Engine::HashMethod;
using Engine::Secret;
using KorvanServer::TokenChecker;

TEST(TokenCheckerTest, DigestsTheNonceFollowedByTheSecretAsTheClientDoes) {
    const Secret secret("abcdefghij0123456789");
    const std::string nonce = "3f2a9c1e-7b4d-4e8f-9a0b-1c2d3e4f5a6b";
    const std::string input = nonce + "abcdefghij0123456789";
    EXPECT_EQ(TokenChecker::Digest(nonce, secret, HashMethod::Md5), Engine::Digest::Md5Hex(input));
    EXPECT_EQ(TokenChecker::Digest(nonce, secret, HashMethod::Sha256),
              Engine::Digest::Sha256Hex(input));
    EXPECT_EQ(TokenChecker::Digest(nonce, secret, HashMethod::Sha256Base64),
              Engine::Digest::Sha256Base64(input));
}

TEST(TokenCheckerTest, NonAsciiCharactersOfTheNonceCountAsQuestionMarks) {
    const Secret secret("s");
    // A long date in Danish as the client sends it, UTF-8 encoded.
    const std::string date = "s\xC3\xB8ndag den 14. december 2025";
    // The two UTF-8 bytes of the Danish letter become one question mark, not two; the final "s" is
    // the secret.
    const std::string token = Engine::Digest::Md5Hex("s?ndag den 14. december 2025s");
    EXPECT_TRUE(TokenChecker::Matches(date, token, secret));
    EXPECT_FALSE(TokenChecker::Matches("sondag den 14. december 2025", token, secret));
}

TEST(TokenCheckerTest, RejectsWrongEmptyAndMisCasedTokensAndAnUnsetSecret) {
    const Secret secret("abcdefghij0123456789");
    const std::string good = TokenChecker::Digest("nonce", secret, HashMethod::Md5);
    std::string upper = good;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // A digest made of digits alone would have no upper-case form, and the check of the mis-cased
    // token would then prove nothing.
    ASSERT_NE(upper, good);
    EXPECT_TRUE(TokenChecker::Matches("nonce", good, secret));
    EXPECT_FALSE(TokenChecker::Matches("nonce", "", secret));
    // An MD5 token has 32 characters, so one too few and one too many are both tried.
    EXPECT_FALSE(TokenChecker::Matches("nonce", good.substr(0, 31), secret));
    EXPECT_FALSE(TokenChecker::Matches("nonce", good + "0", secret));
    EXPECT_FALSE(TokenChecker::Matches("nonce", upper, secret));
    EXPECT_FALSE(TokenChecker::Matches("nonce", good, Secret("other-secret")));
    // The digest of the nonce alone must not pass when no secret is set.
    EXPECT_FALSE(TokenChecker::Matches("nonce", Engine::Digest::Md5Hex("nonce"), Secret()));
}

}  // namespace
