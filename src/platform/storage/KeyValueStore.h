#pragma once
// The persistent key-value store: a few typed values kept between runs (the chosen country) in
// one JSON object file in the user's data folder. Every change rewrites the file atomically, so
// a crash leaves either the old store or the new one, never a half-written file.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/Environment.h"

namespace Engine {

struct StoreWriteResult {
    // Names the file and the reason; empty when the change is on disk.
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

class KeyValueStore {
public:
    // Runs after the new content is written and synced to the temporary file, before that file
    // replaces the store. Returning false (or throwing) abandons the write at that point, as a
    // crash would: the temporary file stays and the store file is untouched. For tests.
    using BeforeRenameHook = std::function<bool(const std::filesystem::path& temporaryFile)>;

    // Reads `file`. A missing file is an empty store; an unreadable or corrupt one is too, with a
    // warning naming the file, and stays as it is until the next successful change.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(KeyValueStore&& other) noexcept;
    KeyValueStore& operator=(KeyValueStore&& other) noexcept;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // $XDG_DATA_HOME/korvan/store.json, else $HOME/.local/share/korvan/store.json; none when
    // the environment names neither folder.
    [[nodiscard]] static std::optional<std::filesystem::path> DefaultPath(
        const Environment& environment);
    // The store's file in a folder a deployment names instead of the user's data folder.
    [[nodiscard]] static std::filesystem::path FileIn(const std::filesystem::path& folder);

    [[nodiscard]] const std::filesystem::path& Path() const { return file; }
    // Where a write puts the new content before it replaces the store.
    [[nodiscard]] std::filesystem::path TemporaryPath() const;

    [[nodiscard]] bool HasKey(std::string_view key) const;
    // A missing key gives `fallback`; a value of another type does too, with a warning.
    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0f) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] bool GetBool(std::string_view key, bool fallback = false) const;

    // Each change takes effect at once and is written before returning. A failed write keeps
    // the change for this run, logs a warning and says why; the file keeps its old content.
    StoreWriteResult SetInt(std::string_view key, int value);
    StoreWriteResult SetFloat(std::string_view key, float value);
    StoreWriteResult SetString(std::string_view key, std::string_view value);
    StoreWriteResult SetBool(std::string_view key, bool value);
    // Deleting a missing key writes nothing.
    StoreWriteResult DeleteKey(std::string_view key);

    void SetBeforeRenameHook(BeforeRenameHook hook);

private:
    struct Document;

    void Load();
    template <class Value>
    StoreWriteResult Put(const char* method, std::string_view key, const Value& value);
    StoreWriteResult Save();
    [[nodiscard]] std::string WriteAtomically(const std::string& text) const;

    std::filesystem::path file;
    std::unique_ptr<Document> document;
    BeforeRenameHook beforeRename;
};

}  // namespace Engine
