/*
 * Keeps a JSON object in memory and rewrites its file whole when a value changes. The constructor
 * loads the file into `document`, and the getters answer from memory alone, checking the stored
 * type before they convert. A setter goes through Put, which refuses what JSON cannot hold before
 * memory is touched, then through Save, which serialises the whole object, has WriteAtomically
 * move a synced temporary file over the store, and passes the text to the mirror only once that
 * worked. The file helpers report failure as text, with an empty string for success.
 */
#include "platform/storage/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/json/JsonKind.h"

#include "platform/log/Log.h"
#include "platform/storage/detail/StoreMirror.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

// Empty when `text` holds the whole file, else the reason it could not be read.
std::string ReadWhole(const std::filesystem::path& path, std::string& text) {
    // A folder opens without error here; the first read then fails, so the reason still reaches
    // the caller.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return ErrnoText(errno);
    }
    char buffer[4096];
    std::string reason;
    for (;;) {
        // Each round adds at most 4096 bytes: a file of 10000 arrives as 4096, 4096 and 1808, and
        // a count of 0 then marks the end. A read interrupted by a signal (EINTR) matches no
        // branch and is simply tried again.
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            reason = ErrnoText(errno);
            break;
        }
    }
    ::close(descriptor);
    return reason;
}

// A single write may take only part of the text, so each round goes on from `written`: if 60 of
// 100 bytes were taken, the next call offers the other 40. An interrupted call adds nothing and is
// repeated.
std::string WriteAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno != EINTR) {
            return ErrnoText(errno);
        }
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        }
    }
    return {};
}

// Empty when `text` is in `path` and on the disk, else the reason.
std::string WriteAndSync(const std::filesystem::path& path, const std::string& text) {
    // O_TRUNC drops whatever an interrupted earlier write left in the temporary file.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return ErrnoText(errno);
    }
    std::string reason = WriteAll(descriptor, text);
    if (reason.empty() && ::fsync(descriptor) != 0) {
        reason = ErrnoText(errno);
    }
    // The close stands first in the condition so that it runs whatever happened before; its own
    // error counts only when there is no earlier one to report.
    if (::close(descriptor) != 0 && reason.empty()) {
        reason = ErrnoText(errno);
    }
    return reason;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the rename has
// happened either way, so that is not a failure.
void SyncFolder(const std::filesystem::path& folder) {
    // A store path that is a bare file name has an empty parent, which means the current folder.
    const std::filesystem::path target = folder.empty() ? std::filesystem::path(".") : folder;
    const int descriptor = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        static_cast<void>(::fsync(descriptor));
        ::close(descriptor);
    }
}

// nlohmann's texts start with an exception id ("[json.exception.parse_error.101] ").
std::string WithoutExceptionId(const std::string& text) {
    // The id ends at the first "] ", and the 2 skips both of those characters; a text without one
    // is returned unchanged.
    const std::size_t end = text.find("] ");
    return end == std::string::npos ? text : text.substr(end + 2);
}

// Empty when the file can hold `key` and `value`, else a message saying why not.
std::string CheckWritable(const char* method, std::string_view key, const Json& value) {
    const std::string prefix = std::string("KeyValueStore::") + method + "(): ";
    // This needs its own test because dump() does not throw for such numbers: it writes null, and
    // the next run would find no number under the key.
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        return prefix + "\"" + std::string(key) +
               "\": JSON cannot hold infinity or NaN; store a finite number";
    }
    try {
        // The dumps are made only for their UTF-8 check, which throws type_error, and the text is
        // thrown away. The key is tested as well, since it is written as a JSON string too.
        static_cast<void>(Json(std::string(key)).dump());
        static_cast<void>(value.dump());
    } catch (const Json::type_error&) {
        return prefix + "the key or the text is not valid UTF-8; store UTF-8 text";
    }
    return {};
}

void WarnMismatch(const char* method, std::string_view key, const char* wanted, const Json& value) {
    Log::Warning(std::string("KeyValueStore::") + method + "(): \"" + std::string(key) +
                 "\" holds " + JsonKind(value) + ", not " + wanted +
                 "; returning the fallback value");
}

}  // namespace

struct KeyValueStore::Document {
    // A default Json would be null rather than an empty object: erasing a key from it throws, and
    // saving it would write a file that Load rejects.
    Json values = Json::object();
};

// Load needs both members, so `document` has to exist before the body runs; it stays an empty
// object when nothing usable is read.
KeyValueStore::KeyValueStore(std::filesystem::path storeFile)
    : file(std::move(storeFile)), document(std::make_unique<Document>()) {
    Load();
}

// These are defaulted here, where Document is a complete type, because unique_ptr must be able to
// delete it. A moved-from store has no document, so it may only be destroyed or assigned to.
KeyValueStore::~KeyValueStore() = default;
KeyValueStore::KeyValueStore(KeyValueStore&& other) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&& other) noexcept = default;

std::filesystem::path KeyValueStore::FileIn(const std::filesystem::path& folder) {
    return folder / "store.json";
}

std::optional<std::filesystem::path> KeyValueStore::DefaultPath(const Environment& environment) {
    const std::filesystem::path korvan("korvan");
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    const std::optional<std::string> dataHome = environment.Get("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME.
    if (dataHome && std::filesystem::path(*dataHome).is_absolute()) {
        return FileIn(std::filesystem::path(*dataHome) / korvan);
    }
    const std::optional<std::string> home = environment.Get("HOME");
    if (home && !home->empty()) {
        return FileIn(std::filesystem::path(*home) / ".local" / "share" / korvan);
    }
    return std::nullopt;
}

std::filesystem::path KeyValueStore::TemporaryPath() const {
    std::filesystem::path temporary = file;
    // += extends the file name itself, so store.json becomes store.json.tmp; / would have made a
    // path below it.
    temporary += ".tmp";
    return temporary;
}

void KeyValueStore::Load() {
    // Must come before the existence check: with a mirror, the file may exist only once it has
    // been restored.
    detail::RestoreStoreFile(file);
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone counts as present and
    // gets the warning below instead of passing for a first start.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
        return;  // the first start
    }
    const std::string consequence =
        "; starting with an empty store (the file is replaced at the next change)";
    std::string text;
    if (std::string reason = ReadWhole(file, text); !reason.empty()) {
        Log::Warning("KeyValueStore: cannot read " + Quoted(file) + " (" + reason + ")" +
                     consequence);
        return;
    }
    Json values;
    try {
        values = Json::parse(text);
    } catch (const Json::parse_error& parseError) {
        Log::Warning("KeyValueStore: " + Quoted(file) + " is not valid JSON (" +
                     WithoutExceptionId(parseError.what()) + ")" + consequence);
        return;
    }
    if (!values.is_object()) {
        Log::Warning("KeyValueStore: " + Quoted(file) + " holds " + JsonKind(values) +
                     ", not a JSON object" + consequence);
        return;
    }
    // Reached only with a valid object. Each earlier return leaves the empty object from the
    // constructor, so the other methods never meet another kind of root.
    document->values = std::move(values);
}

// True whatever the type of the value, so a getter may still return its fallback for the same key.
bool KeyValueStore::HasKey(std::string_view key) const {
    return document->values.contains(std::string(key));
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    const auto found = document->values.find(std::string(key));
    if (found == document->values.end()) {
        return fallback;
    }
    // The parser makes 5 unsigned and -5 signed, while SetInt stores a signed number, so both
    // forms are handled. is_number_integer() is true for unsigned values too; without the
    // exclusion, 18446744073709551615 would be read as the signed value -1 and pass the range
    // check.
    const bool inRange =
        (found->is_number_unsigned() && found->get<std::uint64_t>() <= INT_MAX) ||
        (found->is_number_integer() && !found->is_number_unsigned() &&
         found->get<std::int64_t>() >= INT_MIN && found->get<std::int64_t>() <= INT_MAX);
    if (!inRange && found->is_number_integer()) {
        Log::Warning("KeyValueStore::GetInt(): \"" + std::string(key) + "\" holds " +
                     found->dump() + ", which does not fit an int; returning the fallback value");
        return fallback;
    }
    // What remains is not an integer. A float counts as a mismatch even when it is whole, so a
    // value from SetFloat(key, 2) is not readable as an int.
    if (!inRange) {
        WarnMismatch("GetInt", key, "an int", *found);
        return fallback;
    }
    return found->get<int>();
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
    const auto found = document->values.find(std::string(key));
    if (found == document->values.end()) {
        return fallback;
    }
    // Integers pass as well: a file that holds 2 gives 2.0f.
    if (!found->is_number()) {
        WarnMismatch("GetFloat", key, "a number", *found);
        return fallback;
    }
    return found->get<float>();
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = document->values.find(std::string(key));
    if (found == document->values.end()) {
        return std::string(fallback);
    }
    if (!found->is_string()) {
        WarnMismatch("GetString", key, "a string", *found);
        return std::string(fallback);
    }
    return found->get<std::string>();
}

bool KeyValueStore::GetBool(std::string_view key, bool fallback) const {
    const auto found = document->values.find(std::string(key));
    if (found == document->values.end()) {
        return fallback;
    }
    if (!found->is_boolean()) {
        WarnMismatch("GetBool", key, "a boolean", *found);
        return fallback;
    }
    return found->get<bool>();
}

template <class Value>
StoreWriteResult KeyValueStore::Put(const char* method, std::string_view key, const Value& value) {
    Json entry = value;
    // Checked before storing: a text the file could not hold would make every later save fail.
    if (std::string error = CheckWritable(method, key, entry); !error.empty()) {
        // A refused value changes neither memory nor file, unlike a failed Save, after which the
        // new value stays in memory.
        Log::Warning(error);
        return {std::move(error)};
    }
    document->values[std::string(key)] = std::move(entry);
    return Save();
}

StoreWriteResult KeyValueStore::SetInt(std::string_view key, int value) {
    return Put("SetInt", key, value);
}

StoreWriteResult KeyValueStore::SetFloat(std::string_view key, float value) {
    // Widening to double is exact, so GetFloat narrows back to the same float: 0.1f is written as
    // 0.10000000149011612.
    return Put("SetFloat", key, static_cast<double>(value));
}

StoreWriteResult KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return Put("SetString", key, std::string(value));
}

StoreWriteResult KeyValueStore::SetBool(std::string_view key, bool value) {
    return Put("SetBool", key, value);
}

StoreWriteResult KeyValueStore::DeleteKey(std::string_view key) {
    if (document->values.erase(std::string(key)) == 0) {
        return {};
    }
    return Save();
}

void KeyValueStore::SetBeforeRenameHook(BeforeRenameHook hook) {
    beforeRename = std::move(hook);
}

StoreWriteResult KeyValueStore::Save() {
    // Invalid UTF-8 cannot make this dump throw, as the parser rejects it in Load and
    // CheckWritable does in Put.
    const std::string text = document->values.dump(2) + "\n";
    const std::string reason = WriteAtomically(text);
    if (reason.empty()) {
        detail::MirrorStoreFile(file, text);
        return {};
    }
    std::string error = "KeyValueStore: cannot save " + Quoted(file) + " (" + reason +
                        "); the file keeps its previous content";
    Log::Warning(error);
    return {std::move(error)};
}

// The order matters: sync the new content, rename it, sync the folder. If the rename came before
// the sync, a power loss could leave the store's name on a file whose content never reached the
// disk.
std::string KeyValueStore::WriteAtomically(const std::string& text) const {
    const std::filesystem::path folder = file.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        // A folder that already exists is not an error.
        std::filesystem::create_directories(folder, error);
        if (error) {
            return "cannot create the folder " + Quoted(folder) + ": " + error.message();
        }
    }
    // Same folder as the store, so the rename never crosses file systems and stays atomic.
    const std::filesystem::path temporary = TemporaryPath();
    if (std::string reason = WriteAndSync(temporary, text); !reason.empty()) {
        // `error` is ignored here so that the caller hears why the write failed, not how the
        // cleanup went.
        std::filesystem::remove(temporary, error);
        return "cannot write " + Quoted(temporary) + ": " + reason;
    }
    if (beforeRename && !beforeRename(temporary)) {
        return "the write was interrupted before the new content replaced the file";
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        // Taken before the cleanup, whose own system calls may overwrite errno.
        const std::string reason = ErrnoText(errno);
        std::filesystem::remove(temporary, error);
        return "cannot replace the file: " + reason;
    }
    SyncFolder(folder);
    return {};
}

}  // namespace Engine
