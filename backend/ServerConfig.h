#pragma once
// korvan-server's command line: where the data, the database, the outbox and the settings are,
// and where to listen.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KorvanServer {

struct ServerConfigResult;

struct ServerConfig {
    // Relative paths are looked up in the working folder, then in the repository.
    std::filesystem::path dataFolder = "assets/server";
    static constexpr std::string_view defaultDatabase = "var/korvan.sqlite";
    // A SQLite file or a "postgresql://" address; empty: the settings' `database`, else
    // defaultDatabase.
    std::string database;
    // Empty: "outbox" beside the SQLite file ("var/outbox" for PostgreSQL).
    std::filesystem::path outboxFolder;
    // How long an instance's claim on a mail it is delivering keeps the others off it.
    int mailLeaseSeconds = 60;
    // Empty: the KORVAN_SETTINGS_FILE variable, else config/korvan.settings.json.
    std::filesystem::path settingsFile;
    std::string host = "127.0.0.1";
    int port = 8090;  // 0 picks a free port
    // What picture addresses in replies start with; empty: "http://<host>:<port>/".
    std::string publicAddress;
    std::size_t maximumBodyBytes = 16 * 1024 * 1024;
    // Empty: no files; else the web page's files are served from here too.
    std::filesystem::path webFolder;
    bool showHelp = false;

    // `arguments` without the program name.
    [[nodiscard]] static ServerConfigResult Parse(const std::vector<std::string_view>& arguments);
    [[nodiscard]] static std::string Usage();
    // The database after the defaults are applied; `fromSettings` is the settings' value.
    [[nodiscard]] std::string EffectiveDatabase(std::string_view fromSettings) const;
    // The outbox folder after the default is applied, for the database `database`.
    [[nodiscard]] std::filesystem::path EffectiveOutboxFolder(std::string_view database) const;
};

struct ServerConfigResult {
    std::optional<ServerConfig> config;
    std::string error;  // set when config is empty; names the option

    explicit operator bool() const { return config.has_value(); }
};

}  // namespace KorvanServer
