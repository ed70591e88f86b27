#pragma once
// The scene store in one SQLite file: the embedded default. One connection shared by the
// request threads under a lock; several processes on the same file serialize their writes
// through SQLite's own locking.

#include <filesystem>
#include <mutex>

#include "backend/SceneStore.h"

struct sqlite3;

namespace KorvanServer {

class SqliteSceneStore final : public SceneStore {
public:
    // Creates the file when missing and applies the schema steps it lacks.
    [[nodiscard]] static StoreOpenResult Open(const std::filesystem::path& file);
    ~SqliteSceneStore() override;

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

    [[nodiscard]] std::string_view Kind() const override { return "SQLite"; }
    [[nodiscard]] int SchemaVersion() const override;

private:
    explicit SqliteSceneStore(sqlite3* database);
    [[nodiscard]] bool Migrate(std::string& error);
    [[nodiscard]] StoreResult InsertScene(const StoredScene& scene);
    [[nodiscard]] StoreResult InsertMail(const StoredMail& mail);
    [[nodiscard]] bool Execute(const char* sql, std::string& error) const;
    // Runs `work` between BEGIN IMMEDIATE and COMMIT, rolling back when it fails.
    template <typename Work>
    StoreResult InTransaction(Work&& work);

    sqlite3* database = nullptr;
    // Statements are short, so a plain lock is enough.
    mutable std::mutex mutex;
};

}  // namespace KorvanServer
