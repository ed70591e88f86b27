/*
 * Wraps one SQLite statement from preparing to finalizing. A caller binds values, calls Step, and
 * reads columns while Step returns SQLITE_ROW. A failed prepare or bind is remembered, so Step
 * refuses to run and a caller may check for errors once, at the step.
 */
#pragma once
// A prepared SQLite statement that finalizes itself, with value binding by position.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace KorvanServer::detail {

class SqliteStatement {
public:
    // The -1 makes SQLite read the SQL up to its terminating zero.
    SqliteStatement(sqlite3* database, const char* sql) : database(database) {
        prepared = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) == SQLITE_OK;
    }
    // Finalizing a null statement does nothing, so this also holds after a failed prepare.
    ~SqliteStatement() { sqlite3_finalize(statement); }
    // A copy would finalize the same statement twice.
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    [[nodiscard]] bool IsPrepared() const { return prepared; }

    // Positions count from 1, as in SQLite. The text is copied, so temporaries are safe.
    bool BindText(int position, std::string_view text) {
        // A null pointer would bind SQL NULL instead of the empty text.
        const char* data = text.data() != nullptr ? text.data() : "";
        return Check(sqlite3_bind_text(statement, position, data, static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT));
    }
    bool BindBlob(int position, std::string_view bytes) {
        // An empty view may hold a null pointer, which would bind SQL NULL; a zero-length blob
        // keeps the value an empty blob.
        if (bytes.empty()) {
            return Check(sqlite3_bind_zeroblob(statement, position, 0));
        }
        return Check(sqlite3_bind_blob(statement, position, bytes.data(),
                                       static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    }
    bool BindInt(int position, int value) {
        return Check(sqlite3_bind_int(statement, position, value));
    }
    bool BindInt64(int position, std::int64_t value) {
        return Check(sqlite3_bind_int64(statement, position, value));
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return prepared && bindingsOk ? sqlite3_step(statement) : SQLITE_MISUSE; }

    [[nodiscard]] std::string ColumnText(int column) const {
        // The text must be fetched before its size, because fetching may convert the value and
        // change its byte count. SQL NULL comes back as an empty string.
        const auto* text = sqlite3_column_text(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size)
                               : std::string();
    }
    [[nodiscard]] std::string ColumnBlob(int column) const {
        const void* bytes = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both become
        // an empty string.
        return bytes != nullptr ? std::string(static_cast<const char*>(bytes), size)
                                : std::string();
    }
    [[nodiscard]] int ColumnInt(int column) const { return sqlite3_column_int(statement, column); }
    [[nodiscard]] std::int64_t ColumnInt64(int column) const {
        return sqlite3_column_int64(statement, column);
    }

    // SQLite keeps this message per database connection, so read it before another call on that
    // connection replaces it.
    [[nodiscard]] std::string Error() const { return sqlite3_errmsg(database); }

private:
    bool Check(int code) {
        // One failed binding keeps this false for good, even if later ones succeed.
        bindingsOk = bindingsOk && code == SQLITE_OK;
        return code == SQLITE_OK;
    }

    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
    bool prepared = false;
    bool bindingsOk = true;
};

}  // namespace KorvanServer::detail
