/*
 * Pins down the exact texts that go into request signing: digests, tokens, nonces and dates. The
 * digest checks come first because the token checks compute their expected values with the same
 * functions. A token is the digest of nonce and secret, and Sign puts it into a form next to the
 * nonce.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <set>
#include <string>

#include "server/Extensions.h"
#include "server/RequestEnvelope.h"
#include "server/RequestNonce.h"

namespace {

using Ostrum::ServerUtilities::Extensions;
using Ostrum::ServerUtilities::RequestEnvelope;
using Ostrum::ServerUtilities::RequestNonce;

TEST(RequestSigning, DigestsHaveTheirFixedShapes) {
    EXPECT_EQ(Extensions::MD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Extensions::MD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Extensions::SHA256Hash("abc", false),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The Base64 form encodes the 32 digest bytes, not their hex text.
    EXPECT_EQ(Extensions::SHA256Hash("abc", true), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    for (const char* text : {"", "x", "a much longer text to digest, with blanks"}) {
        EXPECT_EQ(Extensions::MD5Hash(text).size(), 32u);
        EXPECT_EQ(Extensions::SHA256Hash(text, false).size(), 64u);
        const std::string base64 = Extensions::SHA256Hash(text, true);
        // 32 bytes are ten groups of three and two left over: 11 blocks of 4 characters make 44,
        // the last ending in one '='.
        EXPECT_EQ(base64.size(), 44u);
        EXPECT_EQ(base64.back(), '=');
    }
}

TEST(RequestSigning, NonAsciiCharactersAreHashedAsQuestionMarks) {
    // One question mark stands for each character, not for each byte: "ø" takes two bytes in UTF-8
    // but becomes a single "?".
    EXPECT_EQ(Extensions::MD5Hash("søren@example.dk"), Extensions::MD5Hash("s?ren@example.dk"));
    EXPECT_EQ(Extensions::SHA256Hash("æ", true), Extensions::SHA256Hash("?", true));
}

TEST(RequestSigning, TheTokenIsTheDigestOfNonceAndSecret) {
    const Engine::Secret secret("s3cret");
    // The nonce comes first and the secret follows with no separator.
    EXPECT_EQ(RequestEnvelope::Token("nonce", secret), Extensions::MD5Hash("nonces3cret"));
    EXPECT_EQ(RequestEnvelope::Token("nonce", secret, Engine::HashMethod::Sha256),
              Extensions::SHA256Hash("nonces3cret", false));
    EXPECT_EQ(RequestEnvelope::Token("nonce", secret, Engine::HashMethod::Sha256Base64),
              Extensions::SHA256Hash("nonces3cret", true));

    Ostrum::ServerUtilities::WWWFormPlus form;
    RequestEnvelope::Sign(form, "nonce", secret);
    ASSERT_EQ(form.fields.size(), 2u);
    EXPECT_EQ(form.fields[0].key, "tokenID");
    EXPECT_EQ(form.fields[0].value, "nonce");
    EXPECT_EQ(form.fields[1].key, "token");
    EXPECT_EQ(form.fields[1].value, Extensions::MD5Hash("nonces3cret"));
    // The form carries the nonce and the digest, but the secret itself must not appear in it.
    EXPECT_EQ(form.ToString().find("s3cret"), std::string::npos);
}

TEST(RequestNonce, GuidsAreRandomAndLowerCaseHexInGroups) {
    // The fixed 4 is the version of a random GUID, and [89ab] holds its variant bits.
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string guid = RequestNonce::NewGuid();
        EXPECT_TRUE(std::regex_match(guid, shape)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(RequestNonce, LongDateAndTimeUseTheCLocaleForms) {
    std::tm moment{};
    moment.tm_year = 2026 - 1900;
    // tm_mon counts from 0, so 11 is December. The weekday is filled in by hand to fit the date,
    // with 0 for Sunday.
    moment.tm_mon = 11;
    moment.tm_mday = 23;
    moment.tm_wday = 3;
    moment.tm_hour = 15;
    moment.tm_min = 18;
    moment.tm_sec = 48;
    EXPECT_EQ(RequestNonce::LongDate(moment), "Wednesday, 23 December 2026");
    EXPECT_EQ(RequestNonce::LongTime(moment), "15:18:48");
    moment.tm_mday = 3;
    moment.tm_wday = 4;
    moment.tm_mon = 8;
    moment.tm_hour = 7;
    moment.tm_min = 5;
    moment.tm_sec = 9;
    // The day has no leading zero, while each part of the time is padded to two digits.
    EXPECT_EQ(RequestNonce::LongDate(moment), "Thursday, 3 September 2026");
    EXPECT_EQ(RequestNonce::LongTime(moment), "07:05:09");
}

}  // namespace
