/*
 * Gives each backend test a database of its own. Without the cluster variable that is just a path
 * in the test's folder; with it, the constructor creates a database over a short maintenance
 * connection and the destructor drops it. databaseName stays empty for SQLite, which is how the
 * destructor knows there is nothing to drop.
 */
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace BackendTesting {
namespace {

constexpr const char* clusterVariable = "KORVAN_TEST_POSTGRES_FOLDER";

// Runs one maintenance statement on the cluster; a failure fails the test.
void RunOnCluster(const std::string& sql) {
    PGconn* connection = PQconnectdb(TestDatabase::ClusterAddress().c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        ADD_FAILURE() << "cannot reach the test cluster: " << PQerrorMessage(connection);
        PQfinish(connection);
        return;
    }
    PGresult* result = PQexec(connection, sql.c_str());
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        ADD_FAILURE() << sql << ": " << PQresultErrorMessage(result);
    }
    PQclear(result);
    PQfinish(connection);
}

}  // namespace

bool TestDatabase::UsesPostgres() {
    const char* folder = std::getenv(clusterVariable);
    // A variable that is set but empty counts as unset.
    return folder != nullptr && *folder != '\0';
}

std::string TestDatabase::ClusterAddress() {
    const std::filesystem::path file =
        std::filesystem::path(std::getenv(clusterVariable)) / "address";
    std::ifstream stream(file);
    std::string address((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // The address is cut at its last slash and extended later, so a trailing line end must not
    // stay in it.
    while (!address.empty() && (address.back() == '\n' || address.back() == ' ')) {
        address.pop_back();
    }
    EXPECT_FALSE(address.empty()) << file << " names no cluster: did postgres.start run?";
    return address;
}

TestDatabase::TestDatabase(const std::filesystem::path& folder) {
    if (!UsesPostgres()) {
        location = (folder / "korvan.sqlite").string();
        return;
    }
    static std::atomic<int> counter{0};
    // The process ID keeps test processes running side by side apart, the counter the tests within
    // one: korvan_test_4711_1, then korvan_test_4711_2.
    databaseName = "korvan_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    RunOnCluster("CREATE DATABASE " + databaseName);
    std::string address = ClusterAddress();
    // ".../postgres" -> ".../<the new database>"
    address.replace(address.rfind('/') + 1, std::string::npos, databaseName);
    location = address;
}

TestDatabase::~TestDatabase() {
    if (!databaseName.empty()) {
        // FORCE ends sessions still connected, which would otherwise make PostgreSQL refuse the
        // drop.
        RunOnCluster("DROP DATABASE IF EXISTS " + databaseName + " WITH (FORCE)");
    }
}

}  // namespace BackendTesting
