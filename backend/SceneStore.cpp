#include "backend/SceneStore.h"

#include "backend/detail/SqliteStatement.h"

namespace KorvanServer {
namespace {

constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS scenes (
    id TEXT PRIMARY KEY NOT NULL,
    document TEXT NOT NULL,
    seriesID INTEGER NOT NULL,
    dealerID TEXT NOT NULL,
    languageID INTEGER NOT NULL,
    created TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE TABLE IF NOT EXISTS mails (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sceneID TEXT NOT NULL REFERENCES scenes(id),
    recipient TEXT NOT NULL,
    dealerID TEXT NOT NULL,
    languageID INTEGER NOT NULL,
    seriesID INTEGER NOT NULL,
    subject TEXT NOT NULL,
    htmlBody TEXT NOT NULL,
    screenshot BLOB NOT NULL,
    emlFile TEXT NOT NULL,
    created TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX IF NOT EXISTS mailsBySceneID ON mails(sceneID);
)sql";

// Another thread or process holding the file briefly should delay a save, not fail it.
constexpr int busyTimeoutMilliseconds = 5000;

StoreResult Failure(std::string error) {
    return {false, std::move(error)};
}

}  // namespace

StoreOpenResult SceneStore::Open(const std::filesystem::path& file) {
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
    std::unique_ptr<SceneStore> store(new SceneStore(database));
    std::string schemaError;
    if (!store->Execute("PRAGMA foreign_keys = ON;", schemaError) ||
        !store->Execute(schema, schemaError)) {
        return {nullptr, file.string() + ": cannot create the tables: " + schemaError};
    }
    return {std::move(store), {}};
}

SceneStore::SceneStore(sqlite3* database) : database(database) {}

SceneStore::~SceneStore() {
    sqlite3_close(database);
}

bool SceneStore::Execute(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message != nullptr ? message : "unknown SQLite error";
        sqlite3_free(message);
        return false;
    }
    return true;
}

StoreResult SceneStore::InsertScene(const StoredScene& scene) {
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
    return {true, {}};
}

StoreResult SceneStore::InsertMail(const StoredMail& mail) {
    detail::SqliteStatement insert(
        database,
        "INSERT INTO mails (sceneID, recipient, dealerID, languageID, seriesID, subject, "
        "htmlBody, screenshot, emlFile) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.BindText(1, mail.sceneID);
    insert.BindText(2, mail.recipient);
    insert.BindText(3, mail.dealerID);
    insert.BindInt(4, mail.languageID);
    insert.BindInt(5, mail.seriesID);
    insert.BindText(6, mail.subject);
    insert.BindText(7, mail.htmlBody);
    insert.BindBlob(8, mail.screenshot);
    insert.BindText(9, mail.emlFile);
    if (insert.Step() != SQLITE_DONE) {
        return Failure("cannot store the mail: " + insert.Error());
    }
    return {true, {}};
}

StoreResult SceneStore::SaveSceneWithMail(const StoredScene& scene, const StoredMail& mail) {
    const std::lock_guard<std::mutex> lock(mutex);
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) {
        return Failure("cannot start a transaction: " + error);
    }
    StoreResult result = InsertScene(scene);
    if (result) {
        result = InsertMail(mail);
    }
    if (result && !Execute("COMMIT;", error)) {
        result = Failure("cannot commit: " + error);
    }
    if (!result) {
        std::string ignored;
        static_cast<void>(Execute("ROLLBACK;", ignored));
    }
    return result;
}

std::optional<std::string> SceneStore::FindSceneDocument(std::string_view id) const {
    const std::lock_guard<std::mutex> lock(mutex);
    detail::SqliteStatement select(database, "SELECT document FROM scenes WHERE id = ?");
    select.BindText(1, id);
    if (select.Step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return select.ColumnText(0);
}

std::vector<StoredMail> SceneStore::MailsForScene(std::string_view sceneID) const {
    const std::lock_guard<std::mutex> lock(mutex);
    detail::SqliteStatement select(
        database,
        "SELECT sceneID, recipient, dealerID, languageID, seriesID, subject, htmlBody, "
        "screenshot, emlFile FROM mails WHERE sceneID = ? ORDER BY id");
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
        mails.push_back(std::move(mail));
    }
    return mails;
}

int SceneStore::CountScenes() const {
    const std::lock_guard<std::mutex> lock(mutex);
    detail::SqliteStatement count(database, "SELECT COUNT(*) FROM scenes");
    return count.Step() == SQLITE_ROW ? count.ColumnInt(0) : 0;
}

}  // namespace KorvanServer
