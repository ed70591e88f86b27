// The address check the e-mail window and the server share: one mailbox, nothing that could
// reach a mail header as more than that.

#include "platform/codec/EmailAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EmailAddressTest, AcceptsOneMailboxAndNothingElse) {
    const std::pair<std::string, bool> cases[] = {
        {"kunde@example.dk", true},
        {"Kunde.Navn@Example.DK", true},  // lower-cased before the pattern
        {"s\xC3\xB8ren@eksempel.dk", true},
        {"\"john doe\"@example.com", true},
        {"a@x.dk, b@y.com", false},
        {"a@x.dk,b@y.com", false},
        {"a@x.dk;b@y.com", false},
        {"a@x.dk b@y.com", false},
        {"Name <x@y.dk>", false},
        {"<x@y.dk>", false},
        {"=?utf-8?q?a=0d=0aBcc:_b@y.com?=@x.dk", false},
        {"=?utf-8?q?x?=@example.com", false},
        {"kunde@example.dk\n", false},
        {"kunde@example.dk\r\nBcc: b@y.com", false},
        {"\"\r\n a\"@example.com", false},  // the pattern allows folding inside quotes
        {"\"a\x01"
         "b\"@example.com",
         false},
        {"kunde@example.dk\x7F", false},
        {"", false},
        {"kunde", false},
    };
    for (const auto& [address, valid] : cases) {
        EXPECT_EQ(Engine::EmailAddress::IsValid(address), valid) << address;
    }
}

}  // namespace
