/*
 * Checks the digests against published vectors and then against each other: for "abc", the hex,
 * Base64 and raw forms must describe the same bytes. The tables hold std::string, so an input can
 * contain zero and non-ASCII bytes. The last test covers a separate conversion that reduces text
 * to plain ASCII.
 */
#include "platform/codec/Digest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::Digest;

struct DigestCase {
    std::string input;
    std::string expected;
};

TEST(DigestTest, Md5MatchesTheRfc1321TestSuite) {
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Bytes, not C strings: an embedded zero byte is hashed too.
        {std::string(1, '\0'), "93b885adfe0da089cdf634904fd59f71"},
    };
    for (const DigestCase& c : cases) {
        EXPECT_EQ(Digest::Md5Hex(c.input), c.expected) << "input \"" << c.input << "\"";
    }
}

TEST(DigestTest, Sha256MatchesTheFips180Vectors) {
    // The 56-byte message is the one that spills over: with a marker byte and the 8-byte length it
    // needs 65 bytes, so its padding takes a second 64-byte block.
    const DigestCase cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const DigestCase& c : cases) {
        EXPECT_EQ(Digest::Sha256Hex(c.input), c.expected) << "input \"" << c.input << "\"";
    }
}

TEST(DigestTest, Sha256Base64EncodesTheDigestBytes) {
    // The leading digest bytes BA 78 16 give "ungW". The 32 bytes make 44 characters; encoding the
    // 64 hex characters instead would make 88.
    EXPECT_EQ(Digest::Sha256Base64("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    EXPECT_EQ(Digest::Sha256Base64(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
}

TEST(DigestTest, RawDigestsAgreeWithTheirHexForms) {
    const Digest::Md5Bytes md5 = Digest::Md5("abc");
    EXPECT_EQ(md5.front(), 0x90);
    EXPECT_EQ(md5.back(), 0x72);
    const Digest::Sha256Bytes sha = Digest::Sha256("abc");
    EXPECT_EQ(sha.front(), 0xba);
    EXPECT_EQ(sha.back(), 0xad);
}

TEST(DigestTest, NonAsciiCodePointsBecomeOneQuestionMarkEach) {
    // A sequence that starts well but is cut off counts once, and the character after it is kept.
    // Bytes that cannot belong together count singly: ED may only be followed by 80 to 9F, so ED
    // A0 80 gives three marks. Some literals are split because a hex escape would otherwise
    // swallow a following "b" or "A" as another digit.
    const DigestCase cases[] = {
        {"plain ASCII ~!", "plain ASCII ~!"},
        {"S\xC3\xB8ren", "S?ren"},            // two-byte sequence
        {"\xC3\xA6\xC3\xB8\xC3\xA5", "???"},  // three letters, one mark each
        {"12 \xE2\x82\xAC", "12 ?"},          // three-byte euro sign
        {"\xF0\x9F\x98\x80!", "?!"},          // four-byte emoji
        {"a\xFF"
         "b",
         "a?b"},          // byte that never starts UTF-8
        {"a\xC3", "a?"},  // sequence cut off at the end
        {"\xE2\x82"
         "A",
         "?A"},                   // one "?" for the cut-off part
        {"\xC0\xAF", "??"},       // overlong form of "/"
        {"\xED\xA0\x80", "???"},  // encoded surrogate
    };
    for (const DigestCase& c : cases) {
        EXPECT_EQ(Digest::ToAsciiQuestionMarks(c.input), c.expected) << "expected " << c.expected;
    }
}

}  // namespace
