/*
 * Runs SQL over libpq connections that threads borrow from a pool. Start opens the first
 * connection, and Acquire hands out a lease on an idle or newly opened one; the lease gives it
 * back through Return, which wakes a waiter. A connection prepares its statements when it opens
 * and again after a reset, because they live in the server session. The mutex guards the idle list
 * and the opened count.
 */
#include "backend/detail/PgConnectionPool.h"

#include <charconv>
#include <cstring>

namespace KorvanServer::detail {
namespace {

std::string Trimmed(const char* text) {
    std::string value = text != nullptr ? text : "";
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) {
        value.pop_back();
    }
    return value;
}

}  // namespace

std::string PgResult::Error() const {
    // A result can come without a message, as a null one does; the status name then takes its
    // place.
    const std::string message = Trimmed(PQresultErrorMessage(result));
    return message.empty() ? std::string(PQresStatus(PQresultStatus(result))) : message;
}

int PgResult::ChangedRows() const {
    const char* text = PQcmdTuples(result);
    int rows = 0;
    // libpq gives the count as text: "3" reads as 3, and the empty text of a command without a
    // count leaves 0.
    std::from_chars(text, text + std::strlen(text), rows);
    return rows;
}

std::string PgResult::Text(int row, int column) const {
    return std::string(PQgetvalue(result, row, column),
                       static_cast<std::size_t>(PQgetlength(result, row, column)));
}

std::string PgResult::Bytes(int row, int column) const {
    std::size_t size = 0;
    // Results arrive in text format, so a bytea value is escaped: \x4869 becomes the two bytes
    // "Hi". The size is passed on because the bytes may include zeros.
    unsigned char* bytes = PQunescapeBytea(
        reinterpret_cast<const unsigned char*>(PQgetvalue(result, row, column)), &size);
    if (bytes == nullptr) {
        return {};
    }
    std::string value(reinterpret_cast<const char*>(bytes), size);
    PQfreemem(bytes);
    return value;
}

std::int64_t PgResult::Int(int row, int column) const {
    const std::string text = Text(row, column);
    std::int64_t value = 0;
    // SQL NULL arrives as empty text and, like text that does not start with a number, leaves 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

PgParameters& PgParameters::Text(std::string_view text) {
    values.emplace_back(text);
    formats.push_back(0);
    return *this;
}

PgParameters& PgParameters::Binary(std::string_view bytes) {
    values.emplace_back(bytes);
    formats.push_back(1);
    return *this;
}

PgParameters& PgParameters::Int(std::int64_t number) {
    return Text(std::to_string(number));
}

PgConnection::PgConnection(const std::string& address, const std::string& password,
                           const std::vector<PgStatement>& statements)
    : statements(statements) {
    // The address goes in as a connection string, the password as a parameter of its own, so
    // neither is ever pasted into the other.
    std::vector<const char*> keys{"dbname", "connect_timeout"};
    std::vector<const char*> values{address.c_str(), "5"};
    // For a repeated keyword the last value counts, so this password wins over one inside the
    // address.
    if (!password.empty()) {
        keys.push_back("password");
        values.push_back(password.c_str());
    }
    // libpq finds the end of both arrays by their null entry.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    connection = PQconnectdbParams(keys.data(), values.data(), /*expand_dbname=*/1);
    if (PQstatus(connection) != CONNECTION_OK) {
        error = "cannot connect: " + Trimmed(PQerrorMessage(connection));
        return;
    }
    ok = Prepare();
}

PgConnection::~PgConnection() {
    // Needed after a failed connect too, since libpq still hands back an object to free.
    PQfinish(connection);
}

bool PgConnection::Prepare() {
    for (const PgStatement& statement : statements) {
        PgResult prepared(PQprepare(connection, statement.name, statement.sql,
                                    statement.parameterCount, nullptr));
        if (!prepared.Ok()) {
            error = std::string("cannot prepare ") + statement.name + ": " + prepared.Error();
            return false;
        }
    }
    return true;
}

PgResult PgConnection::RunOnce(const char* name, const PgParameters& parameters) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string& value : parameters.values) {
        // These pointers stay valid for the call because the parameters own the strings. libpq
        // uses the lengths for binary values only; text values end at their terminating zero.
        values.push_back(value.data());
        lengths.push_back(static_cast<int>(value.size()));
    }
    return PgResult(PQexecPrepared(connection, name, static_cast<int>(values.size()), values.data(),
                                   lengths.data(), parameters.formats.data(),
                                   /*resultFormat=*/0));
}

PgResult PgConnection::Run(const char* name, const PgParameters& parameters) {
    PgResult result = RunOnce(name, parameters);
    // An error on a live connection goes straight back to the caller. After a lost one, the reset
    // starts a new session without prepared statements, so Prepare must come before the retry; if
    // either fails, the first error is returned.
    if (!result.Ok() && PQstatus(connection) != CONNECTION_OK) {
        PQreset(connection);
        if (PQstatus(connection) == CONNECTION_OK && Prepare()) {
            return RunOnce(name, parameters);
        }
    }
    return result;
}

PgResult PgConnection::Execute(const char* sql) {
    PgResult result(PQexec(connection, sql));
    if (!result.Ok() && PQstatus(connection) != CONNECTION_OK) {
        PQreset(connection);
        if (PQstatus(connection) == CONNECTION_OK && Prepare()) {
            return PgResult(PQexec(connection, sql));
        }
    }
    return result;
}

PgConnectionPool::PgConnectionPool(std::string address, std::string password,
                                   std::vector<PgStatement> statements, int size)
    : address(std::move(address)),
      password(std::move(password)),
      statements(std::move(statements)),
      size(size < 1 ? 1 : size) {}

bool PgConnectionPool::Start(std::string& error) {
    auto first = std::make_unique<PgConnection>(address, password, statements);
    if (!first->Ok()) {
        error = first->Error();
        return false;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    idle.push_back(std::move(first));
    opened = 1;
    return true;
}

PgConnectionPool::Lease PgConnectionPool::Acquire() {
    std::unique_lock<std::mutex> lock(mutex);
    // With size 2 and both connections leased, a third caller waits here. The loop checks again
    // after each wake-up, as another thread may have taken the connection first.
    while (idle.empty() && opened >= size) {
        returned.wait(lock);
    }
    if (!idle.empty()) {
        std::unique_ptr<PgConnection> connection = std::move(idle.back());
        idle.pop_back();
        return Lease(*this, std::move(connection));
    }
    // Counted before unlocking, so other threads cannot exceed the size while this connect runs
    // outside the lock.
    ++opened;
    lock.unlock();
    // A connection that cannot open still goes out: its statements fail with its error, and
    // PgConnection::Run tries to reconnect on the next use.
    return Lease(*this, std::make_unique<PgConnection>(address, password, statements));
}

void PgConnectionPool::Return(std::unique_ptr<PgConnection> connection) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        idle.push_back(std::move(connection));
    }
    returned.notify_one();
}

}  // namespace KorvanServer::detail
