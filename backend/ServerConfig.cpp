#include "backend/ServerConfig.h"

#include <charconv>
#include <initializer_list>

namespace KorvanServer {
namespace {

std::optional<long long> ParseNumber(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

bool IsKnown(std::string_view option) {
    for (const std::string_view known :
         {"--data", "--db", "--outbox", "--settings", "--host", "--public-address", "--port",
          "--max-body-bytes", "--mail-lease-seconds", "--web"}) {
        if (option == known) {
            return true;
        }
    }
    return false;
}

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Empty when the option's value was taken, else the error.
std::string Apply(ServerConfig& config, std::string_view option, std::string_view value) {
    if (option == "--data") {
        config.dataFolder = std::filesystem::path(value);
    } else if (option == "--db") {
        config.database = std::string(value);
    } else if (option == "--outbox") {
        config.outboxFolder = std::filesystem::path(value);
    } else if (option == "--settings") {
        config.settingsFile = std::filesystem::path(value);
    } else if (option == "--web") {
        config.webFolder = std::filesystem::path(value);
    } else if (option == "--host") {
        config.host = std::string(value);
    } else if (option == "--public-address") {
        config.publicAddress = std::string(value);
        if (config.publicAddress.back() != '/') {
            config.publicAddress += '/';
        }
    } else if (option == "--port") {
        const std::optional<long long> port = ParseNumber(value);
        if (!port || *port < 0 || *port > 65535) {
            return "--port: expected a number from 0 to 65535, got " + Quote(value);
        }
        config.port = static_cast<int>(*port);
    } else if (option == "--max-body-bytes") {
        const std::optional<long long> bytes = ParseNumber(value);
        if (!bytes || *bytes < 1024) {
            return "--max-body-bytes: expected a number of bytes of at least 1024, got " +
                   Quote(value);
        }
        config.maximumBodyBytes = static_cast<std::size_t>(*bytes);
    } else if (option == "--mail-lease-seconds") {
        const std::optional<long long> seconds = ParseNumber(value);
        if (!seconds || *seconds < 1 || *seconds > 86400) {
            return "--mail-lease-seconds: expected a number of seconds from 1 to 86400, got " +
                   Quote(value);
        }
        config.mailLeaseSeconds = static_cast<int>(*seconds);
    } else {
        return "unknown option " + Quote(option) + " (see --help)";
    }
    return {};
}

}  // namespace

ServerConfigResult ServerConfig::Parse(const std::vector<std::string_view>& arguments) {
    ServerConfig config;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        if (option == "--help" || option == "-h") {
            config.showHelp = true;
            continue;
        }
        std::string_view value;
        if (const std::size_t equals = option.find('='); equals != std::string_view::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        } else if (IsKnown(option) && i + 1 < arguments.size()) {
            value = arguments[++i];
        } else if (IsKnown(option)) {
            return {std::nullopt, std::string(option) + ": missing value"};
        } else if (option.rfind("--", 0) == 0) {
            return {std::nullopt, "unknown option " + Quote(option) + " (see --help)"};
        } else {
            return {std::nullopt, "unexpected argument " + Quote(option) + " (see --help)"};
        }
        if (value.empty()) {
            return {std::nullopt, std::string(option) + ": the value cannot be empty"};
        }
        if (std::string error = Apply(config, option, value); !error.empty()) {
            return {std::nullopt, std::move(error)};
        }
    }
    return {std::move(config), {}};
}

std::string ServerConfig::Usage() {
    return "usage: korvan-server [options]\n"
           "  --data <folder>         catalogue data (default assets/server)\n"
           "  --db <file or address>  the scenes and mails: a SQLite file, or a PostgreSQL\n"
           "                          postgresql:// address (default: the setting database,\n"
           "                          else var/korvan.sqlite)\n"
           "  --outbox <folder>       where sent mails are written as .eml files (default: "
           "outbox beside the database)\n"
           "  --settings <file>       deployment settings with the request secrets (default: "
           "$KORVAN_SETTINGS_FILE, else config/korvan.settings.json)\n"
           "  --host <address>        address to listen on (default 127.0.0.1)\n"
           "  --port <number>         port to listen on, 0 for any free port (default 8090)\n"
           "  --public-address <url>  how clients reach this server, for picture addresses\n"
           "                          (default http://<host>:<port>/)\n"
           "  --max-body-bytes <n>    largest request body accepted (default 16777216)\n"
           "  --mail-lease-seconds <n> how long a mail being delivered is held before another\n"
           "                          instance may take it over (default 60)\n"
           "  --web <folder>          also serve the web page's files from this folder\n"
           "                          (scripts/web.sh builds them into build/web/page)\n"
           "  --help                  this text\n";
}

std::string ServerConfig::EffectiveDatabase(std::string_view fromSettings) const {
    if (!database.empty()) {
        return database;
    }
    return std::string(fromSettings.empty() ? defaultDatabase : fromSettings);
}

std::filesystem::path ServerConfig::EffectiveOutboxFolder(std::string_view database) const {
    if (!outboxFolder.empty()) {
        return outboxFolder;
    }
    if (database.find("://") != std::string_view::npos) {
        return std::filesystem::path("var") / "outbox";
    }
    return std::filesystem::path(database).parent_path() / "outbox";
}

}  // namespace KorvanServer
