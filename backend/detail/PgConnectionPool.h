#pragma once
// libpq connections for the PostgreSQL store: a fixed-size pool whose connections each prepare
// the store's statements once, results that free themselves, and parameters bound by position
// (text, or binary for bytea), so no value is ever written into SQL text.

#include <libpq-fe.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace KorvanServer::detail {

struct PgStatement {
    const char* name;
    const char* sql;
    int parameterCount;
};

class PgResult {
public:
    explicit PgResult(PGresult* result) : result(result) {}
    ~PgResult() { PQclear(result); }
    PgResult(PgResult&& other) noexcept : result(other.result) { other.result = nullptr; }
    PgResult& operator=(PgResult&&) = delete;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    [[nodiscard]] bool Ok() const {
        const ExecStatusType status = PQresultStatus(result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    [[nodiscard]] std::string Error() const;
    [[nodiscard]] int Rows() const { return PQntuples(result); }
    [[nodiscard]] int ChangedRows() const;
    [[nodiscard]] std::string Text(int row, int column) const;
    [[nodiscard]] std::string Bytes(int row, int column) const;  // a bytea column
    [[nodiscard]] std::int64_t Int(int row, int column) const;

private:
    PGresult* result;
};

class PgParameters {
public:
    PgParameters& Text(std::string_view text);
    PgParameters& Binary(std::string_view bytes);
    PgParameters& Int(std::int64_t number);

private:
    friend class PgConnection;
    // Stable storage: the pointers handed to libpq point into these.
    std::vector<std::string> values;
    std::vector<int> formats;
};

class PgConnection {
public:
    // Connects and prepares `statements`; see Error() when not Ok().
    PgConnection(const std::string& address, const std::string& password,
                 const std::vector<PgStatement>& statements);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    [[nodiscard]] bool Ok() const { return ok; }
    [[nodiscard]] const std::string& Error() const { return error; }
    // A prepared statement by name. A connection found broken is reset (and its statements
    // prepared again) once before the statement is tried again.
    [[nodiscard]] PgResult Run(const char* name, const PgParameters& parameters);
    // Plain SQL without parameters (transactions, migrations).
    [[nodiscard]] PgResult Execute(const char* sql);

private:
    bool Prepare();
    PgResult RunOnce(const char* name, const PgParameters& parameters);

    PGconn* connection = nullptr;
    std::vector<PgStatement> statements;
    bool ok = false;
    std::string error;
};

class PgConnectionPool {
public:
    class Lease {
    public:
        Lease(PgConnectionPool& pool, std::unique_ptr<PgConnection> connection)
            : pool(pool), connection(std::move(connection)) {}
        ~Lease() { pool.Return(std::move(connection)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PgConnection* operator->() const { return connection.get(); }
        PgConnection& operator*() const { return *connection; }

    private:
        PgConnectionPool& pool;
        std::unique_ptr<PgConnection> connection;
    };

    PgConnectionPool(std::string address, std::string password, std::vector<PgStatement> statements,
                     int size);
    // Opens the first connection; the others open when first needed.
    [[nodiscard]] bool Start(std::string& error);
    // Waits while every connection is in use.
    [[nodiscard]] Lease Acquire();

private:
    void Return(std::unique_ptr<PgConnection> connection);

    std::string address;
    std::string password;
    std::vector<PgStatement> statements;
    int size;
    int opened = 0;
    std::vector<std::unique_ptr<PgConnection>> idle;
    std::mutex mutex;
    std::condition_variable returned;
};

}  // namespace KorvanServer::detail
