#pragma once
// The scene store in a PostgreSQL database, for deployments where several korvan-server
// instances share one database: a pool of connections with prepared statements, the schema
// upgraded under an advisory lock so instances starting together do not race, and outbox claims
// that skip rows another instance has locked.

#include <memory>
#include <string>

#include "backend/SceneStore.h"

namespace KorvanServer {

namespace detail {
class PgConnectionPool;
}

class PostgresSceneStore final : public SceneStore {
public:
    [[nodiscard]] static StoreOpenResult Open(const std::string& address,
                                              const StoreOptions& options);
    ~PostgresSceneStore() override;

    [[nodiscard]] StoreResult SaveSceneWithMail(const StoredScene& scene,
                                                const StoredMail& mail) override;
    [[nodiscard]] std::optional<std::string> FindSceneDocument(std::string_view id) const override;
    [[nodiscard]] std::vector<StoredMail> MailsForScene(std::string_view sceneID) const override;
    [[nodiscard]] int CountScenes() const override;

    [[nodiscard]] std::vector<OutboxMail> ClaimMails(const OutboxClaim& claim) override;
    [[nodiscard]] StoreResult MarkDelivered(std::int64_t mailID, std::string_view owner,
                                            std::int64_t now) override;
    [[nodiscard]] StoreResult MarkFailed(std::int64_t mailID, std::string_view owner,
                                         std::string_view error,
                                         std::int64_t nextAttemptAt) override;
    [[nodiscard]] std::optional<int> OutboxBacklog() const override;

    [[nodiscard]] std::string_view Kind() const override { return "PostgreSQL"; }
    [[nodiscard]] int SchemaVersion() const override;

private:
    explicit PostgresSceneStore(std::unique_ptr<detail::PgConnectionPool> pool);
    [[nodiscard]] bool Migrate(std::string& error);

    std::unique_ptr<detail::PgConnectionPool> pool;
};

}  // namespace KorvanServer
