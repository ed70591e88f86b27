/*
 * Asks the health endpoint for its reply while the store behind it can't be read, and expects
 * status 503 with a JSON body that still names the database state. The stub store supplies empty
 * or zero answers to the calls, and is put into a server context beside the catalogue of a working
 * one.
 */
#include "backend/HealthEndpoint.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BackendTestSupport.h"

namespace {

// A store whose database has gone away: every read fails.
class UnreachableStore final : public KorvanServer::SceneStore {
public:
    KorvanServer::StoreResult SaveSceneWithMail(const KorvanServer::StoredScene&,
                                                const KorvanServer::StoredMail&) override {
        return {};
    }
    std::optional<std::string> FindSceneDocument(std::string_view) const override { return {}; }
    std::vector<KorvanServer::StoredMail> MailsForScene(std::string_view) const override {
        return {};
    }
    int CountScenes() const override { return 0; }
    std::vector<KorvanServer::OutboxMail> ClaimMails(const KorvanServer::OutboxClaim&) override {
        return {};
    }
    KorvanServer::StoreResult MarkDelivered(std::int64_t, std::string_view, std::int64_t) override {
        return {};
    }
    KorvanServer::StoreResult MarkFailed(std::int64_t, std::string_view, std::string_view,
                                         std::int64_t) override {
        return {};
    }
    // An empty optional says that no count could be had, which differs from 0, an outbox with
    // nothing waiting.
    std::optional<int> OutboxBacklog() const override { return std::nullopt; }
    std::string_view Kind() const override { return "PostgreSQL"; }
    int SchemaVersion() const override { return 0; }
};

TEST(HealthEndpointTest, AnUnreachableDatabaseAnswers503) {
    BackendTesting::HandlerContext handler;
    UnreachableStore gone;
    // Borrows just the catalogue from the working context; the store is the stub, and the other
    // members get empty initialisers.
    KorvanServer::ServerContext broken{
        handler.Context().catalogue, gone, {}, {}, {}, {}, {}, {}, {}};
    const KorvanServer::Reply reply = KorvanServer::HealthEndpoint::Health(broken);
    EXPECT_EQ(reply.httpStatus, 503);
    EXPECT_EQ(nlohmann::json::parse(reply.body)["database"], "unreachable");
}

}  // namespace
