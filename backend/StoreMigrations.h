#pragma once
// The database schema as numbered steps, each written once per SQL dialect. A store applies, in
// order and each in its own transaction, every step above the version the database records, so
// a new database is created and an old one upgraded the same way; applying them again changes
// nothing.

#include <string_view>
#include <vector>

namespace KorvanServer {

struct StoreMigration {
    int version = 0;
    std::string_view what;
    std::string_view sqlite;
    std::string_view postgres;
};

class StoreMigrations {
public:
    [[nodiscard]] static const std::vector<StoreMigration>& All();
    [[nodiscard]] static int Latest();
};

}  // namespace KorvanServer
