/*
 * Builds the outbox a crash leaves behind, with two mails written aside and only one known to the
 * store, and checks that Recover publishes that one and discards the other.
 */
#include "backend/OutboxRecovery.h"

#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "backend/MailWriter.h"
#include "backend/SceneStore.h"

namespace {

using KorvanServer::MailWriter;

// A crash after the commit leaves a committed mail aside; one before it leaves an orphan.
TEST(OutboxRecoveryTest, CommittedMailsGoOutAndOrphansGo) {
    BackendTesting::HandlerContext handler;
    const std::string committed = "0123456789abcdef0123456789abcdef";
    const std::string orphan = "fedcba9876543210fedcba9876543210";
    const std::string stem = "20260101T120000Z-";
    // The stored file name ends in ".eml" while WriteAside gets the same name without it. Publish
    // is not called here, so moving the mail into place is left to Recover.
    ASSERT_TRUE(handler.Store().SaveSceneWithMail(
        {committed, "{}", 0, "", 1}, {committed, "kunde@example.dk", "", 1, 0, "s", "<p>x</p>", "",
                                      stem + committed + ".eml", "one", "pending"}));
    ASSERT_TRUE(MailWriter::WriteAside(handler.Outbox(), stem + committed, "one"));
    ASSERT_TRUE(MailWriter::WriteAside(handler.Outbox(), stem + orphan, "two"));
    const KorvanServer::OutboxRecoveryResult recovered =
        KorvanServer::OutboxRecovery::Recover(handler.Outbox(), handler.Store());
    EXPECT_EQ(recovered.published, 1);
    EXPECT_EQ(recovered.discarded, 1);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(handler.Outbox())) {
        names.push_back(entry.path().filename().string());
    }
    // The listing does not filter dot names, so a leftover aside file would fail here too.
    EXPECT_EQ(names, std::vector<std::string>{stem + committed + ".eml"});
}

}  // namespace
