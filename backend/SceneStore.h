#pragma once
// The server's persistent state in one SQLite file: saved scenes under their ids and every mail
// sent with them (HTML body, screenshot, outbox file). Safe to use from the request threads;
// every statement binds its values as parameters.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace KorvanServer {

struct StoredScene {
    std::string id;
    std::string document;  // exactly as uploaded
    int seriesID = 0;
    std::string dealerID;
    int languageID = 0;
};

struct StoredMail {
    std::string sceneID;
    std::string recipient;
    std::string dealerID;
    int languageID = 0;
    int seriesID = 0;
    std::string subject;
    std::string htmlBody;    // the client's body, decoded
    std::string screenshot;  // JPEG bytes
    std::string emlFile;     // the outbox file's name
};

struct StoreResult {
    bool ok = false;
    std::string error;

    explicit operator bool() const { return ok; }
};

class SceneStore;

struct StoreOpenResult {
    std::unique_ptr<SceneStore> store;
    std::string error;

    explicit operator bool() const { return store != nullptr; }
};

class SceneStore {
public:
    // Creates the file and its tables when they do not exist yet.
    [[nodiscard]] static StoreOpenResult Open(const std::filesystem::path& file);
    ~SceneStore();
    SceneStore(const SceneStore&) = delete;
    SceneStore& operator=(const SceneStore&) = delete;

    // Both rows or neither.
    [[nodiscard]] StoreResult SaveSceneWithMail(const StoredScene& scene, const StoredMail& mail);
    [[nodiscard]] std::optional<std::string> FindSceneDocument(std::string_view id) const;
    [[nodiscard]] std::vector<StoredMail> MailsForScene(std::string_view sceneID) const;
    [[nodiscard]] int CountScenes() const;

private:
    explicit SceneStore(sqlite3* database);
    [[nodiscard]] StoreResult InsertScene(const StoredScene& scene);
    [[nodiscard]] StoreResult InsertMail(const StoredMail& mail);
    [[nodiscard]] bool Execute(const char* sql, std::string& error);

    sqlite3* database = nullptr;
    // One connection for all threads; statements are short, so a plain lock is enough.
    mutable std::mutex mutex;
};

}  // namespace KorvanServer
