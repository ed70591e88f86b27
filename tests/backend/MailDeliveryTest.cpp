/*
 * Follows a mail from the saved scene to its delivery. SaveAndSendScene puts the mail in the
 * store, MailDelivery claims what is due and hands it to a transport, and the store records the
 * outcome. Tests that need a mail left waiting clear the context's delivery before saving, then
 * run a delivery of their own, two of them on a clock they move by hand. The SMTP transport is
 * tried against a local sink that records commands and messages.
 */
#include "backend/MailDelivery.h"

#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "backend/SceneEndpoints.h"
#include "backend/SmtpTransport.h"
#include "support/SmtpSink.h"

namespace {

using BackendTesting::HandlerContext;
using KorvanServer::DeliveryResult;
using KorvanServer::MailDelivery;
using KorvanServer::OutboxMail;

std::vector<std::string> OutboxNames(const std::filesystem::path& outbox) {
    std::vector<std::string> names;
    std::error_code ignored;
    // With the error code a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(outbox, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::string SavedSceneID(HandlerContext& handler) {
    const KorvanServer::Reply reply = KorvanServer::SceneEndpoints::SaveAndSendScene(
        BackendTesting::SaveForm("kunde@example.dk", "<p>x</p>"), handler.Context());
    EXPECT_TRUE(reply.success) << reply.status;
    const std::size_t at = reply.body.find("\"sceneID\":\"");
    // The key with its quotes and colon is 11 characters long; the 32 after it are the ID. An
    // empty string comes back when the key is missing.
    return at == std::string::npos ? std::string() : reply.body.substr(at + 11, 32);
}

// Refuses each mail and counts the tries, so a test can tell a mail that was not attempted from
// one that failed.
class FailingTransport final : public KorvanServer::MailTransport {
public:
    DeliveryResult Deliver(const OutboxMail&) override {
        ++calls;
        return {false, "relay down"};
    }
    std::string Describe() const override { return "nowhere"; }
    int calls = 0;
};

TEST(MailDeliveryTest, ASavedMailIsInTheOutboxWhenTheReplyComesAndIsSentOnce) {
    HandlerContext handler;
    const std::string id = SavedSceneID(handler);
    const std::vector<std::string> names = OutboxNames(handler.Outbox());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find(id), std::string::npos);
    EXPECT_EQ(handler.Store().MailsForScene(id)[0].status, "delivered");
    // The save has already delivered the mail, so a further round finds nothing to send.
    EXPECT_EQ(handler.Delivery().DeliverDue(), 0);
    EXPECT_EQ(handler.Store().OutboxBacklog(), 0);
}

TEST(MailDeliveryTest, FailedAttemptsAreRetriedWithADoublingDelayThenGivenUp) {
    HandlerContext handler;
    FailingTransport relay;
    std::int64_t now = 1'000'000;
    // The clock reads the local variable, so the test moves time forward without sleeping.
    MailDelivery delivery(handler.Store(), relay, "a", {}, [&now] { return now; });
    EXPECT_EQ(delivery.RetryDelaySeconds(1), 5);
    EXPECT_EQ(delivery.RetryDelaySeconds(2), 10);
    EXPECT_EQ(delivery.RetryDelaySeconds(4), 40);
    // Doubling stops at an hour: 5 seconds doubled 29 times would be far beyond it.
    EXPECT_EQ(delivery.RetryDelaySeconds(30), 3600);

    // Saved without a delivery: the mail waits in the store.
    handler.Context().delivery = nullptr;
    const std::string id = SavedSceneID(handler);
    int expectedCalls = 0;
    for (int attempt = 1; attempt <= KorvanServer::SceneStore::maximumDeliveryAttempts; ++attempt) {
        EXPECT_EQ(delivery.DeliverDue(), 0);
        EXPECT_EQ(relay.calls, ++expectedCalls);
        // Stops one second short of the next attempt. After the first failure the delay is 5, so a
        // round at 4 seconds must not call the relay, and the next turn at 5 must.
        now += delivery.RetryDelaySeconds(attempt) - 1;
        delivery.DeliverDue();  // not due yet
        EXPECT_EQ(relay.calls, expectedCalls);
        now += 1;
    }
    EXPECT_EQ(handler.Store().MailsForScene(id)[0].status, "failed");
    // The last delay has passed by now, so the silence comes from giving up and not from waiting.
    delivery.DeliverDue();
    EXPECT_EQ(relay.calls, expectedCalls);
}

// An instance died between claiming a mail and sending it: another takes it over once the
// claim has run out, and the mail goes out once.
TEST(MailDeliveryTest, AnotherInstanceTakesOverAMailWhoseClaimRanOut) {
    HandlerContext handler;
    handler.Context().delivery = nullptr;
    const std::string id = SavedSceneID(handler);
    std::int64_t now = 2'000'000;
    // Claims the mail for 60 seconds in the name of an instance that never sends it.
    ASSERT_EQ(handler.Store().ClaimMails({"dead", now, 60, 16, 0}).size(), 1u);
    KorvanServer::OutboxFolderTransport folder(handler.Outbox());
    MailDelivery survivor(handler.Store(), folder, "survivor", {}, [&now] { return now; });
    // The claim still holds, so the survivor has to leave the mail alone; exactly 60 seconds later
    // it may take it.
    EXPECT_EQ(survivor.DeliverDue(), 0);
    now += 60;
    EXPECT_EQ(survivor.DeliverDue(), 1);
    EXPECT_EQ(OutboxNames(handler.Outbox()).size(), 1u);
    EXPECT_EQ(handler.Store().MailsForScene(id)[0].status, "delivered");
}

TEST(MailDeliveryTest, TheLoopDeliversWhatASaveLeftPending) {
    HandlerContext handler;
    handler.Context().delivery = nullptr;
    const std::string id = SavedSceneID(handler);
    KorvanServer::OutboxFolderTransport folder(handler.Outbox());
    KorvanServer::DeliveryTiming fast;
    fast.pollInterval = std::chrono::milliseconds(10);
    MailDelivery loop(handler.Store(), folder, "loop", fast);
    loop.Start();
    // Waits 5 seconds at most, in steps of 10 ms, and ends as soon as the backlog is empty.
    for (int i = 0; i < 500 && handler.Store().OutboxBacklog() != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    loop.Stop();
    EXPECT_EQ(handler.Store().MailsForScene(id)[0].status, "delivered");
}

TEST(SmtpTransportTest, TheRelayGetsTheEnvelopeAndTheStoredMessage) {
    Testing::SmtpSink sink;
    KorvanServer::SmtpTransport relay({"smtp://127.0.0.1:" + std::to_string(sink.Port()), "",
                                       Engine::Secret(), "konfigurator@korvan.example"});
    const OutboxMail mail{
        1, "id", "kunde@example.dk", "x.eml", "Subject: Hej\r\n\r\nline one\r\n.leading dot\r\n",
        1};
    const DeliveryResult sent = relay.Deliver(mail);
    ASSERT_TRUE(sent) << sent.error;
    const std::vector<Testing::SunkMail> mails = sink.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].from, "<konfigurator@korvan.example>");
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"<kunde@example.dk>"});
    // SMTP doubles a leading dot on the wire; the sink keeps the wire form.
    EXPECT_EQ(mails[0].data, "Subject: Hej\r\n\r\nline one\r\n..leading dot\r\n");
}

TEST(SmtpTransportTest, ALoginIsNeverSentWithoutTls) {
    Testing::SmtpSink sink;
    // Credentials are set but the address is plain smtp and the sink is expected to see no login.
    // Delivery must fail outright: sending the mail without logging in would be wrong too, hence
    // the check for an empty sink.
    KorvanServer::SmtpTransport relay({"smtp://127.0.0.1:" + std::to_string(sink.Port()), "korvan",
                                       Engine::Secret("hunter2"), "konfigurator@korvan.example"});
    EXPECT_FALSE(relay.Deliver({1, "id", "kunde@example.dk", "x.eml", "Subject: x\r\n\r\n", 1}));
    EXPECT_TRUE(sink.Mails().empty());
    for (const std::string& command : sink.Commands()) {
        EXPECT_EQ(command.find("AUTH"), std::string::npos) << command;
    }
}

TEST(SmtpTransportTest, RelaySettingsAreChecked) {
    // An empty error means the settings are accepted. User and password must come as a pair, and
    // only through their own settings, not inside the address.
    const struct {
        KorvanServer::SmtpRelay relay;
        const char* error;
    } cases[] = {
        {{"http://relay", "", Engine::Secret(), "a@b.dk"},
         "the mail relay address must start with smtp:// or smtps://, got \"http://relay\""},
        {{"smtp://u:p@relay", "", Engine::Secret(), "a@b.dk"},
         "the mail relay address must not carry a login: set mailRelayUser and "
         "mailRelayPassword instead"},
        {{"smtps://relay", "", Engine::Secret(), "a@b.dk, c@d.dk"},
         "the mail sender \"a@b.dk, c@d.dk\" is not one e-mail address"},
        {{"smtps://relay", "korvan", Engine::Secret(), "a@b.dk"},
         "the mail relay needs both a user and a password, or neither"},
        {{"smtps://relay:465", "korvan", Engine::Secret("pw"), "a@b.dk"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KorvanServer::SmtpTransport::Check(c.relay), c.error) << c.relay.address;
    }
}

}  // namespace
