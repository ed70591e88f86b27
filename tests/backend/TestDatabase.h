#pragma once
// The database a backend test works on. The suite runs twice: against SQLite (a new file in the
// test's folder) and against PostgreSQL, when KORVAN_TEST_POSTGRES_FOLDER names the throwaway
// cluster that tests/backend/postgres-cluster.sh started; each test then gets a database of its
// own in that cluster, dropped again when the test ends.

#include <filesystem>
#include <string>

namespace BackendTesting {

class TestDatabase {
public:
    explicit TestDatabase(const std::filesystem::path& folder);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Whether this run of the suite is the PostgreSQL one.
    [[nodiscard]] static bool UsesPostgres();
    // The cluster's address for its maintenance database, to create databases from.
    [[nodiscard]] static std::string ClusterAddress();

    // What SceneStore::Open and korvan-server's --db take.
    [[nodiscard]] const std::string& Location() const { return location; }

private:
    std::string location;
    std::string databaseName;  // set for PostgreSQL
};

}  // namespace BackendTesting
