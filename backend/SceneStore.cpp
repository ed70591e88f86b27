#include "backend/SceneStore.h"

#include <filesystem>

#include "backend/PostgresSceneStore.h"
#include "backend/SqliteSceneStore.h"

namespace KorvanServer {

bool SceneStore::IsPostgresAddress(std::string_view location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string SceneStore::Redacted(std::string_view location) {
    std::string text(location);
    if (!IsPostgresAddress(location)) {
        return text;
    }
    // "postgresql://user:password@host/db": the password is what lies between the first ':'
    // after the scheme and the '@'.
    const std::size_t start = text.find("://") + 3;
    const std::size_t at = text.find('@', start);
    if (at == std::string::npos) {
        return text;
    }
    const std::size_t colon = text.find(':', start);
    if (colon != std::string::npos && colon < at) {
        text.replace(colon + 1, at - colon - 1, "***");
    }
    // A password may also come as a query parameter.
    if (const std::size_t parameter = text.find("password="); parameter != std::string::npos) {
        const std::size_t end = text.find('&', parameter);
        text.replace(parameter + 9, (end == std::string::npos ? text.size() : end) - parameter - 9,
                     "***");
    }
    return text;
}

StoreOpenResult SceneStore::Open(std::string_view location, const StoreOptions& options) {
    if (IsPostgresAddress(location)) {
        return PostgresSceneStore::Open(std::string(location), options);
    }
    return SqliteSceneStore::Open(std::filesystem::path(location));
}

}  // namespace KorvanServer
