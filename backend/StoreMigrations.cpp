/*
 * Supplies the database schema as an ordered list of SQL texts, each step spelled once for SQLite
 * and once for PostgreSQL; nothing here runs them. A store compares the version its database
 * records with the list, runs the steps above it, and can use the last entry's number as the
 * target. The order of the entries is therefore part of the schema.
 */
#include "backend/StoreMigrations.h"

namespace KorvanServer {

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// string_view members point at string literals, which live just as long.
const std::vector<StoreMigration>& StoreMigrations::All() {
    // Keep versions ascending: step 2 alters the table step 1 creates. A database that records
    // version 2 skips both steps, so a later schema change needs a new step at the end rather than
    // an edit here. SQLite has no IF NOT EXISTS for ADD COLUMN, so its step 2 relies on the
    // recorded version to run once.
    static const std::vector<StoreMigration> migrations{
        {1, "scenes and mails",
         R"sql(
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
)sql",
         R"sql(
CREATE TABLE IF NOT EXISTS scenes (
    id TEXT PRIMARY KEY NOT NULL,
    document TEXT NOT NULL,
    seriesID INTEGER NOT NULL,
    dealerID TEXT NOT NULL,
    languageID INTEGER NOT NULL,
    created TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE TABLE IF NOT EXISTS mails (
    id BIGSERIAL PRIMARY KEY,
    sceneID TEXT NOT NULL REFERENCES scenes(id),
    recipient TEXT NOT NULL,
    dealerID TEXT NOT NULL,
    languageID INTEGER NOT NULL,
    seriesID INTEGER NOT NULL,
    subject TEXT NOT NULL,
    htmlBody TEXT NOT NULL,
    screenshot BYTEA NOT NULL,
    emlFile TEXT NOT NULL,
    created TIMESTAMPTZ NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS mailsBySceneID ON mails(sceneID);
)sql"},
        // Mails written before this step went out through the outbox folder at save time, so
        // they count as delivered; new rows are inserted as pending.
        {2, "the mails table as a delivery outbox",
         R"sql(
ALTER TABLE mails ADD COLUMN message BLOB NOT NULL DEFAULT x'';
ALTER TABLE mails ADD COLUMN status TEXT NOT NULL DEFAULT 'delivered';
ALTER TABLE mails ADD COLUMN attempts INTEGER NOT NULL DEFAULT 0;
ALTER TABLE mails ADD COLUMN nextAttemptAt INTEGER NOT NULL DEFAULT 0;
ALTER TABLE mails ADD COLUMN claimedBy TEXT;
ALTER TABLE mails ADD COLUMN claimedUntil INTEGER;
ALTER TABLE mails ADD COLUMN deliveredAt INTEGER;
ALTER TABLE mails ADD COLUMN lastError TEXT;
CREATE INDEX IF NOT EXISTS mailsDue ON mails(status, nextAttemptAt);
)sql",
         R"sql(
ALTER TABLE mails ADD COLUMN IF NOT EXISTS message BYTEA NOT NULL DEFAULT '\x'::bytea;
ALTER TABLE mails ADD COLUMN IF NOT EXISTS status TEXT NOT NULL DEFAULT 'delivered';
ALTER TABLE mails ADD COLUMN IF NOT EXISTS attempts INTEGER NOT NULL DEFAULT 0;
ALTER TABLE mails ADD COLUMN IF NOT EXISTS nextAttemptAt BIGINT NOT NULL DEFAULT 0;
ALTER TABLE mails ADD COLUMN IF NOT EXISTS claimedBy TEXT;
ALTER TABLE mails ADD COLUMN IF NOT EXISTS claimedUntil BIGINT;
ALTER TABLE mails ADD COLUMN IF NOT EXISTS deliveredAt BIGINT;
ALTER TABLE mails ADD COLUMN IF NOT EXISTS lastError TEXT;
CREATE INDEX IF NOT EXISTS mailsDue ON mails(status, nextAttemptAt);
)sql"},
    };
    // The NOT NULL columns of step 2 carry defaults because rows may already exist when they are
    // added.
    return migrations;
}

// Reads the last entry, so the list must never be empty and its highest version must stand last;
// with the steps above the result is 2.
int StoreMigrations::Latest() {
    return All().back().version;
}

}  // namespace KorvanServer
