#pragma once
// The server's persistent state: saved scenes under their ids and every mail sent with them,
// which doubles as the outbox the delivery loop works from (a mail row is committed together
// with its scene and delivered afterwards). Two backends behind one interface: a SQLite file
// (the embedded default) and a PostgreSQL database shared by several server instances. Safe to
// use from the request threads; every statement binds its values as parameters.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/Secret.h"

namespace KorvanServer {

struct StoredScene {
    std::string id;
    std::string document;  // exactly as uploaded
    int seriesID = 0;
    std::string dealerID;
    int languageID = 0;
};

struct StoredMail {
    std::string sceneID;
    std::string recipient;
    std::string dealerID;
    int languageID = 0;
    int seriesID = 0;
    std::string subject;
    std::string htmlBody;    // the client's body, decoded
    std::string screenshot;  // JPEG bytes
    std::string emlFile;     // the outbox file's name
    std::string message;     // the whole Internet message as it is delivered
    // "pending" until delivered, then "delivered"; "failed" once every attempt has failed.
    std::string status;
};

// A pending mail claimed for delivery by one instance.
struct OutboxMail {
    std::int64_t id = 0;
    std::string sceneID;
    std::string recipient;
    std::string emlFile;
    std::string message;
    int attempts = 0;  // including this one
};

struct OutboxClaim {
    std::string owner;     // the claiming instance
    std::int64_t now = 0;  // Unix seconds
    // How long the claim keeps other instances off the mail; after that an instance that died
    // mid-delivery loses it to the next one.
    int leaseSeconds = 60;
    int limit = 16;
    std::int64_t onlyMailID = 0;  // 0: any due mail
};

struct StoreResult {
    bool ok = false;
    std::string error;
    std::int64_t mailID = 0;  // the new mail's row, set by SaveSceneWithMail

    explicit operator bool() const { return ok; }
};

class SceneStore;

struct StoreOpenResult {
    std::unique_ptr<SceneStore> store;
    std::string error;

    explicit operator bool() const { return store != nullptr; }
};

struct StoreOptions {
    int poolSize = 4;  // PostgreSQL connections
    // The PostgreSQL password, when the address carries none.
    Engine::Secret password;
};

class SceneStore {
public:
    // After this many failed attempts a mail is given up ("failed") and stays in the database.
    static constexpr int maximumDeliveryAttempts = 10;

    // "postgresql://..." (or "postgres://...") opens that database, anything else is a SQLite
    // file, created when missing. Either way the schema is created or upgraded first.
    [[nodiscard]] static StoreOpenResult Open(std::string_view location,
                                              const StoreOptions& options = {});
    [[nodiscard]] static bool IsPostgresAddress(std::string_view location);
    // The location with any password replaced by "***": safe to log.
    [[nodiscard]] static std::string Redacted(std::string_view location);

    virtual ~SceneStore() = default;
    SceneStore(const SceneStore&) = delete;
    SceneStore& operator=(const SceneStore&) = delete;

    // Both rows or neither; the mail is pending for delivery. Answers the mail's row.
    [[nodiscard]] virtual StoreResult SaveSceneWithMail(const StoredScene& scene,
                                                        const StoredMail& mail) = 0;
    [[nodiscard]] virtual std::optional<std::string> FindSceneDocument(
        std::string_view id) const = 0;
    [[nodiscard]] virtual std::vector<StoredMail> MailsForScene(std::string_view sceneID) const = 0;
    [[nodiscard]] virtual int CountScenes() const = 0;

    // Claims due pending mails no other instance holds: each claim counts as an attempt.
    [[nodiscard]] virtual std::vector<OutboxMail> ClaimMails(const OutboxClaim& claim) = 0;
    // Fails when the claim was lost meanwhile (its lease ran out and another instance took it).
    [[nodiscard]] virtual StoreResult MarkDelivered(std::int64_t mailID, std::string_view owner,
                                                    std::int64_t now) = 0;
    // Releases the claim and schedules the next attempt, or gives the mail up after the last.
    [[nodiscard]] virtual StoreResult MarkFailed(std::int64_t mailID, std::string_view owner,
                                                 std::string_view error,
                                                 std::int64_t nextAttemptAt) = 0;
    // Pending mails; none when the database cannot be reached.
    [[nodiscard]] virtual std::optional<int> OutboxBacklog() const = 0;

    // "SQLite" or "PostgreSQL".
    [[nodiscard]] virtual std::string_view Kind() const = 0;
    [[nodiscard]] virtual int SchemaVersion() const = 0;

protected:
    SceneStore() = default;
};

}  // namespace KorvanServer
