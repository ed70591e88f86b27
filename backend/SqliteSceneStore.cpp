#include "backend/SqliteSceneStore.h"

#include "backend/StoreMigrations.h"
#include "backend/detail/SqliteStatement.h"

namespace KorvanServer {
namespace {

// Another thread or process holding the file briefly should delay a save, not fail it.
constexpr int busyTimeoutMilliseconds = 5000;

StoreResult Failure(std::string error) {
    return {false, std::move(error), 0};
}

StoreResult Success(std::int64_t mailID = 0) {
    return {true, {}, mailID};
}

}  // namespace

StoreOpenResult SqliteSceneStore::Open(const std::filesystem::path& file) {
    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    sqlite3* database = nullptr;
    const int code = sqlite3_open_v2(
        file.string().c_str(), &database,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (code != SQLITE_OK) {
        std::string message =
            file.string() + ": cannot open the database: " +
            (database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code));
        sqlite3_close(database);
        return {nullptr, std::move(message)};
    }
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);
    std::unique_ptr<SqliteSceneStore> store(new SqliteSceneStore(database));
    std::string schemaError;
    if (!store->Execute("PRAGMA foreign_keys = ON;", schemaError) || !store->Migrate(schemaError)) {
        return {nullptr, file.string() + ": cannot create or upgrade the tables: " + schemaError};
    }
    return {std::move(store), {}};
}

SqliteSceneStore::SqliteSceneStore(sqlite3* database) : database(database) {}

SqliteSceneStore::~SqliteSceneStore() {
    sqlite3_close(database);
}

bool SqliteSceneStore::Execute(const char* sql, std::string& error) const {
    char* message = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message != nullptr ? message : "unknown SQLite error";
        sqlite3_free(message);
        return false;
    }
    return true;
}

int SqliteSceneStore::SchemaVersion() const {
    const std::lock_guard<std::mutex> lock(mutex);
    detail::SqliteStatement version(database, "PRAGMA user_version");
    return version.Step() == SQLITE_ROW ? version.ColumnInt(0) : 0;
}

// The file's own version number (user_version) says which steps it has; each step and its new
// number commit together, and BEGIN IMMEDIATE keeps two processes from upgrading at once.
bool SqliteSceneStore::Migrate(std::string& error) {
    for (const StoreMigration& migration : StoreMigrations::All()) {
        if (!Execute("BEGIN IMMEDIATE;", error)) {
            return false;
        }
        detail::SqliteStatement current(database, "PRAGMA user_version");
        const int version = current.Step() == SQLITE_ROW ? current.ColumnInt(0) : 0;
        bool ok = true;
        if (version < migration.version) {
            const std::string step = std::string(migration.sqlite) +
                                     "PRAGMA user_version = " + std::to_string(migration.version) +
                                     ";";
            ok = Execute(step.c_str(), error);
            if (!ok) {
                error = "step " + std::to_string(migration.version) + " (" +
                        std::string(migration.what) + "): " + error;
            }
        }
        std::string ignored;
        if (!ok || !Execute("COMMIT;", error)) {
            static_cast<void>(Execute("ROLLBACK;", ignored));
            return false;
        }
    }
    return true;
}

template <typename Work>
StoreResult SqliteSceneStore::InTransaction(Work&& work) {
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) {
        return Failure("cannot start a transaction: " + error);
    }
    StoreResult result = work();
    if (result && !Execute("COMMIT;", error)) {
        result = Failure("cannot commit: " + error);
    }
    if (!result) {
        std::string ignored;
        static_cast<void>(Execute("ROLLBACK;", ignored));
    }
    return result;
}

StoreResult SqliteSceneStore::InsertScene(const StoredScene& scene) {
    detail::SqliteStatement insert(
        database,
        "INSERT INTO scenes (id, document, seriesID, dealerID, languageID) VALUES (?, ?, ?, ?, ?)");
    insert.BindText(1, scene.id);
    insert.BindText(2, scene.document);
    insert.BindInt(3, scene.seriesID);
    insert.BindText(4, scene.dealerID);
    insert.BindInt(5, scene.languageID);
    if (insert.Step() != SQLITE_DONE) {
        return Failure("cannot store the scene: " + insert.Error());
    }
    return Success();
}

StoreResult SqliteSceneStore::InsertMail(const StoredMail& mail) {
    detail::SqliteStatement insert(
        database,
        "INSERT INTO mails (sceneID, recipient, dealerID, languageID, seriesID, subject, "
        "htmlBody, screenshot, emlFile, message, status) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'pending')");
    insert.BindText(1, mail.sceneID);
    insert.BindText(2, mail.recipient);
    insert.BindText(3, mail.dealerID);
    insert.BindInt(4, mail.languageID);
    insert.BindInt(5, mail.seriesID);
    insert.BindText(6, mail.subject);
    insert.BindText(7, mail.htmlBody);
    insert.BindBlob(8, mail.screenshot);
    insert.BindText(9, mail.emlFile);
    insert.BindBlob(10, mail.message);
    if (insert.Step() != SQLITE_DONE) {
        return Failure("cannot store the mail: " + insert.Error());
    }
    return Success(sqlite3_last_insert_rowid(database));
}

StoreResult SqliteSceneStore::SaveSceneWithMail(const StoredScene& scene, const StoredMail& mail) {
    const std::lock_guard<std::mutex> lock(mutex);
    return InTransaction([&] {
        StoreResult result = InsertScene(scene);
        return result ? InsertMail(mail) : result;
    });
}

std::optional<std::string> SqliteSceneStore::FindSceneDocument(std::string_view id) const {
    const std::lock_guard<std::mutex> lock(mutex);
    detail::SqliteStatement select(database, "SELECT document FROM scenes WHERE id = ?");
    select.BindText(1, id);
    if (select.Step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return select.ColumnText(0);
}

std::vector<StoredMail> SqliteSceneStore::MailsForScene(std::string_view sceneID) const {
    const std::lock_guard<std::mutex> lock(mutex);
    detail::SqliteStatement select(
        database,
        "SELECT sceneID, recipient, dealerID, languageID, seriesID, subject, htmlBody, "
        "screenshot, emlFile, message, status FROM mails WHERE sceneID = ? ORDER BY id");
    select.BindText(1, sceneID);
    std::vector<StoredMail> mails;
    while (select.Step() == SQLITE_ROW) {
        StoredMail mail;
        mail.sceneID = select.ColumnText(0);
        mail.recipient = select.ColumnText(1);
        mail.dealerID = select.ColumnText(2);
        mail.languageID = select.ColumnInt(3);
        mail.seriesID = select.ColumnInt(4);
        mail.subject = select.ColumnText(5);
        mail.htmlBody = select.ColumnText(6);
        mail.screenshot = select.ColumnBlob(7);
        mail.emlFile = select.ColumnText(8);
        mail.message = select.ColumnBlob(9);
        mail.status = select.ColumnText(10);
        mails.push_back(std::move(mail));
    }
    return mails;
}

int SqliteSceneStore::CountScenes() const {
    const std::lock_guard<std::mutex> lock(mutex);
    detail::SqliteStatement count(database, "SELECT COUNT(*) FROM scenes");
    return count.Step() == SQLITE_ROW ? count.ColumnInt(0) : 0;
}

std::vector<OutboxMail> SqliteSceneStore::ClaimMails(const OutboxClaim& claim) {
    const std::lock_guard<std::mutex> lock(mutex);
    std::vector<OutboxMail> claimed;
    const StoreResult result = InTransaction([&] {
        detail::SqliteStatement select(
            database,
            "SELECT id, sceneID, recipient, emlFile, message, attempts FROM mails "
            "WHERE status = 'pending' AND nextAttemptAt <= ?1 "
            "AND (claimedUntil IS NULL OR claimedUntil <= ?1) AND (?2 = 0 OR id = ?2) "
            "ORDER BY id LIMIT ?3");
        select.BindInt64(1, claim.now);
        select.BindInt64(2, claim.onlyMailID);
        select.BindInt(3, claim.limit);
        while (select.Step() == SQLITE_ROW) {
            claimed.push_back({select.ColumnInt64(0), select.ColumnText(1), select.ColumnText(2),
                               select.ColumnText(3), select.ColumnBlob(4),
                               select.ColumnInt(5) + 1});
        }
        for (const OutboxMail& mail : claimed) {
            detail::SqliteStatement update(
                database,
                "UPDATE mails SET claimedBy = ?, claimedUntil = ?, attempts = attempts + 1 "
                "WHERE id = ?");
            update.BindText(1, claim.owner);
            update.BindInt64(2, claim.now + claim.leaseSeconds);
            update.BindInt64(3, mail.id);
            if (update.Step() != SQLITE_DONE) {
                return Failure("cannot claim mail " + std::to_string(mail.id) + ": " +
                               update.Error());
            }
        }
        return Success();
    });
    if (!result) {
        claimed.clear();
    }
    return claimed;
}

StoreResult SqliteSceneStore::MarkDelivered(std::int64_t mailID, std::string_view owner,
                                            std::int64_t now) {
    const std::lock_guard<std::mutex> lock(mutex);
    detail::SqliteStatement update(
        database,
        "UPDATE mails SET status = 'delivered', deliveredAt = ?, claimedUntil = NULL, "
        "lastError = NULL WHERE id = ? AND claimedBy = ? AND status = 'pending'");
    update.BindInt64(1, now);
    update.BindInt64(2, mailID);
    update.BindText(3, owner);
    if (update.Step() != SQLITE_DONE) {
        return Failure("cannot record mail " + std::to_string(mailID) +
                       " as delivered: " + update.Error());
    }
    if (sqlite3_changes(database) != 1) {
        return Failure("mail " + std::to_string(mailID) + " is no longer claimed by " +
                       std::string(owner));
    }
    return Success();
}

StoreResult SqliteSceneStore::MarkFailed(std::int64_t mailID, std::string_view owner,
                                         std::string_view error, std::int64_t nextAttemptAt) {
    const std::lock_guard<std::mutex> lock(mutex);
    detail::SqliteStatement update(
        database,
        "UPDATE mails SET claimedBy = NULL, claimedUntil = NULL, nextAttemptAt = ?, "
        "lastError = ?, status = CASE WHEN attempts >= ? THEN 'failed' ELSE status END "
        "WHERE id = ? AND claimedBy = ? AND status = 'pending'");
    update.BindInt64(1, nextAttemptAt);
    update.BindText(2, error);
    update.BindInt(3, maximumDeliveryAttempts);
    update.BindInt64(4, mailID);
    update.BindText(5, owner);
    if (update.Step() != SQLITE_DONE) {
        return Failure("cannot record the failed delivery of mail " + std::to_string(mailID) +
                       ": " + update.Error());
    }
    return Success();
}

std::optional<int> SqliteSceneStore::OutboxBacklog() const {
    const std::lock_guard<std::mutex> lock(mutex);
    detail::SqliteStatement count(database, "SELECT COUNT(*) FROM mails WHERE status = 'pending'");
    if (count.Step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return count.ColumnInt(0);
}

}  // namespace KorvanServer
