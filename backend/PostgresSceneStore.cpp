/*
 * Stores scenes and their mails in PostgreSQL and hands pending mails out to competing senders.
 * Open first brings the tables up to date, then starts the pool the other methods draw their
 * connections from. A scene and its mail are saved in one transaction, which leaves the mail
 * pending; ClaimMails leases due mails to an owner, and MarkDelivered or MarkFailed ends that
 * lease under the same owner name. Statements run by name, with parameters and result columns
 * matched by position, so the SQL and the code that binds and reads it must change together.
 */
#include "backend/PostgresSceneStore.h"

#include <algorithm>

#include "backend/StoreMigrations.h"
#include "backend/detail/PgConnectionPool.h"

namespace KorvanServer {
namespace {

using detail::PgParameters;
using detail::PgResult;

// Any number of our own, the same for every instance: the lock that serializes upgrades.
constexpr const char* migrationLock = "SELECT pg_advisory_xact_lock(7316452)";

// The number closing each entry is its count of $ parameters, 5 for $1 to $5 in insertScene, and
// must follow the SQL. In claimMails the parameters are the current time, one mail id or 0 for
// any, the limit, the owner and the end of the lease. Attempts go up at the claim, so a sender
// that dies before reporting still uses one up. SKIP LOCKED lets two claims made at once take
// different rows instead of one waiting for the other.
const std::vector<detail::PgStatement>& Statements() {
    static const std::vector<detail::PgStatement> statements{
        {"insertScene",
         "INSERT INTO scenes (id, document, seriesID, dealerID, languageID) "
         "VALUES ($1, $2, $3, $4, $5)",
         5},
        {"insertMail",
         "INSERT INTO mails (sceneID, recipient, dealerID, languageID, seriesID, subject, "
         "htmlBody, screenshot, emlFile, message, status) "
         "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, 'pending') RETURNING id",
         10},
        {"findScene", "SELECT document FROM scenes WHERE id = $1", 1},
        {"mailsForScene",
         "SELECT sceneID, recipient, dealerID, languageID, seriesID, subject, htmlBody, "
         "screenshot, emlFile, message, status FROM mails WHERE sceneID = $1 ORDER BY id",
         1},
        {"countScenes", "SELECT COUNT(*) FROM scenes", 0},
        {"claimMails",
         "WITH due AS (SELECT id FROM mails WHERE status = 'pending' AND nextAttemptAt <= $1 "
         "AND (claimedUntil IS NULL OR claimedUntil <= $1) AND ($2::bigint = 0 OR id = $2) "
         "ORDER BY id LIMIT $3 FOR UPDATE SKIP LOCKED) "
         "UPDATE mails SET claimedBy = $4, claimedUntil = $5, attempts = mails.attempts + 1 "
         "FROM due WHERE mails.id = due.id "
         "RETURNING mails.id, mails.sceneID, mails.recipient, mails.emlFile, mails.message, "
         "mails.attempts",
         5},
        {"markDelivered",
         "UPDATE mails SET status = 'delivered', deliveredAt = $1, claimedUntil = NULL, "
         "lastError = NULL WHERE id = $2 AND claimedBy = $3 AND status = 'pending'",
         3},
        {"markFailed",
         "UPDATE mails SET claimedBy = NULL, claimedUntil = NULL, nextAttemptAt = $1, "
         "lastError = $2, status = CASE WHEN attempts >= $3 THEN 'failed' ELSE status END "
         "WHERE id = $4 AND claimedBy = $5 AND status = 'pending'",
         5},
        {"backlog", "SELECT COUNT(*) FROM mails WHERE status = 'pending'", 0},
        {"schemaVersion", "SELECT COALESCE(MAX(version), 0) FROM schema_migrations", 0},
    };
    return statements;
}

StoreResult Failure(std::string error) {
    return {false, std::move(error), 0};
}

// Runs `work` inside BEGIN and COMMIT on one connection, rolling back when it fails.
template <typename Work>
StoreResult InTransaction(detail::PgConnection& connection, Work&& work) {
    if (PgResult begun = connection.Execute("BEGIN"); !begun.Ok()) {
        return Failure("cannot start a transaction: " + begun.Error());
    }
    StoreResult result = work();
    if (result) {
        if (PgResult committed = connection.Execute("COMMIT"); !committed.Ok()) {
            // A refused commit turns the result into a failure, so the rollback below runs for it
            // as well as for failed work.
            result = Failure("cannot commit: " + committed.Error());
        }
    }
    if (!result) {
        // The rollback's own outcome is dropped so the caller gets the first error. It must be
        // sent, or the connection's next user would find itself inside the failed transaction.
        static_cast<void>(connection.Execute("ROLLBACK"));
    }
    return result;
}

}  // namespace

StoreOpenResult PostgresSceneStore::Open(const std::string& address, const StoreOptions& options) {
    // The schema's tables must exist before the statements that use them can be prepared, so
    // the upgrade runs on a connection of its own without them.
    std::string error;
    {
        detail::PgConnection setup(address, std::string(options.password.Reveal()), {});
        if (!setup.Ok()) {
            return {nullptr, Redacted(address) + ": " + setup.Error()};
        }
        // Each step has a transaction of its own: when step 3 fails, steps 1 and 2 stay recorded
        // and the next start goes on from 3. Steps must come in rising order of version, because a
        // lower number after a higher one would count as done.
        for (const StoreMigration& migration : StoreMigrations::All()) {
            const StoreResult applied = InTransaction(setup, [&] {
                // This kind of advisory lock ends with its transaction, by commit or rollback, so
                // every step takes it anew.
                if (PgResult locked = setup.Execute(migrationLock); !locked.Ok()) {
                    return Failure(locked.Error());
                }
                // Under the lock, so two instances starting at once cannot both create it.
                if (PgResult created = setup.Execute(
                        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY "
                        "KEY, what TEXT NOT NULL, applied TIMESTAMPTZ NOT NULL DEFAULT now())");
                    !created.Ok()) {
                    return Failure(created.Error());
                }
                // The version is read under the lock because another instance may have done this
                // step while this one waited. With 4 recorded, steps 1 to 4 return early and step
                // 5 runs.
                PgResult version =
                    setup.Execute("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
                if (!version.Ok()) {
                    return Failure(version.Error());
                }
                if (version.Int(0, 0) >= migration.version) {
                    return StoreResult{true, {}, 0};
                }
                if (PgResult step = setup.Execute(std::string(migration.postgres).c_str());
                    !step.Ok()) {
                    return Failure(step.Error());
                }
                // The record commits together with the step, and PostgreSQL rolls back table
                // changes too, so neither stays without the other. The description goes between
                // the quotes as it stands and must not contain a single quote.
                const std::string record =
                    "INSERT INTO schema_migrations (version, what) VALUES (" +
                    std::to_string(migration.version) + ", '" + std::string(migration.what) + "')";
                if (PgResult recorded = setup.Execute(record.c_str()); !recorded.Ok()) {
                    return Failure(recorded.Error());
                }
                return StoreResult{true, {}, 0};
            });
            if (!applied) {
                return {nullptr, Redacted(address) + ": cannot upgrade the tables: step " +
                                     std::to_string(migration.version) + " (" +
                                     std::string(migration.what) + "): " + applied.error};
            }
        }
    }
    auto pool = std::make_unique<detail::PgConnectionPool>(
        address, std::string(options.password.Reveal()), Statements(), options.poolSize);
    if (!pool->Start(error)) {
        return {nullptr, Redacted(address) + ": " + error};
    }
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return {std::unique_ptr<SceneStore>(new PostgresSceneStore(std::move(pool))), {}};
}

PostgresSceneStore::PostgresSceneStore(std::unique_ptr<detail::PgConnectionPool> pool)
    : pool(std::move(pool)) {}

// Defined here because the header only declares PgConnectionPool, and the unique_ptr needs the
// complete type to delete it.
PostgresSceneStore::~PostgresSceneStore() = default;

int PostgresSceneStore::SchemaVersion() const {
    auto connection = pool->Acquire();
    PgResult version = connection->Run("schemaVersion", {});
    // A result of 0 stands both for a database without a recorded step and for a failed query.
    return version.Ok() ? static_cast<int>(version.Int(0, 0)) : 0;
}

// OutboxRecovery relies on the two rows being committed together: a mail file written aside goes
// out only if a committed row names it in emlFile.
StoreResult PostgresSceneStore::SaveSceneWithMail(const StoredScene& scene,
                                                  const StoredMail& mail) {
    auto connection = pool->Acquire();
    std::int64_t mailID = 0;
    StoreResult result = InTransaction(*connection, [&] {
        PgParameters sceneRow;
        sceneRow.Text(scene.id)
            .Text(scene.document)
            .Int(scene.seriesID)
            .Text(scene.dealerID)
            .Int(scene.languageID);
        if (PgResult inserted = connection->Run("insertScene", sceneRow); !inserted.Ok()) {
            return Failure("cannot store the scene: " + inserted.Error());
        }
        // The order of these calls is the order of $1 to $10. The status is not bound, since the
        // SQL itself sets it to pending.
        PgParameters mailRow;
        mailRow.Text(mail.sceneID)
            .Text(mail.recipient)
            .Text(mail.dealerID)
            .Int(mail.languageID)
            .Int(mail.seriesID)
            .Text(mail.subject)
            .Text(mail.htmlBody)
            .Binary(mail.screenshot)
            .Text(mail.emlFile)
            .Binary(mail.message);
        PgResult inserted = connection->Run("insertMail", mailRow);
        // One inserted row must return one id; without it the work fails and the scene inserted
        // above is rolled back too.
        if (!inserted.Ok() || inserted.Rows() != 1) {
            return Failure("cannot store the mail: " + inserted.Error());
        }
        mailID = inserted.Int(0, 0);
        return StoreResult{true, {}, 0};
    });
    // The id is handed over only now because the commit can still fail after the row was inserted;
    // a failed save reports 0.
    result.mailID = result ? mailID : 0;
    return result;
}

std::optional<std::string> PostgresSceneStore::FindSceneDocument(std::string_view id) const {
    auto connection = pool->Acquire();
    PgParameters parameters;
    parameters.Text(id);
    PgResult found = connection->Run("findScene", parameters);
    // A failed query and an unknown id look the same to the caller.
    if (!found.Ok() || found.Rows() == 0) {
        return std::nullopt;
    }
    return found.Text(0, 0);
}

std::vector<StoredMail> PostgresSceneStore::MailsForScene(std::string_view sceneID) const {
    auto connection = pool->Acquire();
    PgParameters parameters;
    parameters.Text(sceneID);
    PgResult found = connection->Run("mailsForScene", parameters);
    std::vector<StoredMail> mails;
    // The loop condition also covers a failed query, which gives an empty list just as a scene
    // without mails does. Column numbers follow the SELECT list of mailsForScene, from 0 for
    // sceneID to 10 for status.
    for (int row = 0; found.Ok() && row < found.Rows(); ++row) {
        StoredMail mail;
        mail.sceneID = found.Text(row, 0);
        mail.recipient = found.Text(row, 1);
        mail.dealerID = found.Text(row, 2);
        mail.languageID = static_cast<int>(found.Int(row, 3));
        mail.seriesID = static_cast<int>(found.Int(row, 4));
        mail.subject = found.Text(row, 5);
        mail.htmlBody = found.Text(row, 6);
        mail.screenshot = found.Bytes(row, 7);
        mail.emlFile = found.Text(row, 8);
        mail.message = found.Bytes(row, 9);
        mail.status = found.Text(row, 10);
        mails.push_back(std::move(mail));
    }
    return mails;
}

int PostgresSceneStore::CountScenes() const {
    auto connection = pool->Acquire();
    PgResult count = connection->Run("countScenes", {});
    return count.Ok() ? static_cast<int>(count.Int(0, 0)) : 0;
}

std::vector<OutboxMail> PostgresSceneStore::ClaimMails(const OutboxClaim& claim) {
    auto connection = pool->Acquire();
    PgParameters parameters;
    // With a current time of 1000 and a lease of 60 seconds the claim runs to 1060, and from 1060
    // on another claim may take the mail if it is still pending. Asking for a single mail does not
    // bypass these conditions, so the list can be empty even then.
    parameters.Int(claim.now)
        .Int(claim.onlyMailID)
        .Int(claim.limit)
        .Text(claim.owner)
        .Int(claim.now + claim.leaseSeconds);
    PgResult claimed = connection->Run("claimMails", parameters);
    std::vector<OutboxMail> mails;
    for (int row = 0; claimed.Ok() && row < claimed.Rows(); ++row) {
        mails.push_back({claimed.Int(row, 0), claimed.Text(row, 1), claimed.Text(row, 2),
                         claimed.Text(row, 3), claimed.Bytes(row, 4),
                         static_cast<int>(claimed.Int(row, 5))});
    }
    // RETURNING lists rows in no particular order.
    std::sort(mails.begin(), mails.end(),
              [](const OutboxMail& a, const OutboxMail& b) { return a.id < b.id; });
    return mails;
}

StoreResult PostgresSceneStore::MarkDelivered(std::int64_t mailID, std::string_view owner,
                                              std::int64_t now) {
    auto connection = pool->Acquire();
    PgParameters parameters;
    parameters.Int(now).Int(mailID).Text(owner);
    PgResult updated = connection->Run("markDelivered", parameters);
    if (!updated.Ok()) {
        return Failure("cannot record mail " + std::to_string(mailID) +
                       " as delivered: " + updated.Error());
    }
    // The update matches only while the mail is pending and held by this owner. An expired lease
    // alone does no harm here, but once another owner has claimed the mail no row changes and the
    // caller is told.
    if (updated.ChangedRows() != 1) {
        return Failure("mail " + std::to_string(mailID) + " is no longer claimed by " +
                       std::string(owner));
    }
    return {true, {}, 0};
}

StoreResult PostgresSceneStore::MarkFailed(std::int64_t mailID, std::string_view owner,
                                           std::string_view error, std::int64_t nextAttemptAt) {
    auto connection = pool->Acquire();
    PgParameters parameters;
    // The claim already counted the attempt that has now failed. If the maximum were 5, the fifth
    // failure would set the status to failed and claimMails would pass the mail over from then on;
    // before that it stays pending and waits for nextAttemptAt.
    parameters.Int(nextAttemptAt).Text(error).Int(maximumDeliveryAttempts).Int(mailID).Text(owner);
    PgResult updated = connection->Run("markFailed", parameters);
    if (!updated.Ok()) {
        return Failure("cannot record the failed delivery of mail " + std::to_string(mailID) +
                       ": " + updated.Error());
    }
    return {true, {}, 0};
}

std::optional<int> PostgresSceneStore::OutboxBacklog() const {
    auto connection = pool->Acquire();
    PgResult count = connection->Run("backlog", {});
    if (!count.Ok()) {
        // An error gives no value, so it cannot be mistaken for an empty outbox. The count itself
        // includes mails that are leased or waiting for a later attempt.
        return std::nullopt;
    }
    return static_cast<int>(count.Int(0, 0));
}

}  // namespace KorvanServer
