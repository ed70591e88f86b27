#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/storage/detail/StoreMirror.h"

// clang-format off
// The stored text for `key`, or null when the page keeps none (or keeps no storage at all).
EM_JS(char*, korvan_local_storage_get, (const char* key), {
    let value = null;
    try {
        value = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        value = null;
    }
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const buffer = _malloc(size);
    stringToUTF8(value, buffer, size);
    return buffer;
});

// 1 when the page kept the text (a full or forbidden storage refuses it).
EM_JS(int, korvan_local_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace Engine::detail {
namespace {

std::string KeyOf(const std::filesystem::path& file) {
    return "korvan:" + file.generic_string();
}

}  // namespace

void RestoreStoreFile(const std::filesystem::path& file) {
    char* stored = korvan_local_storage_get(KeyOf(file).c_str());
    if (stored == nullptr) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << stored;
    std::free(stored);
}

void MirrorStoreFile(const std::filesystem::path& file, const std::string& text) {
    if (korvan_local_storage_set(KeyOf(file).c_str(), text.c_str()) == 0) {
        Log::Warning("KeyValueStore: the page's localStorage refused " + file.generic_string() +
                     "; the change lasts only while the page is open");
    }
}

}  // namespace Engine::detail
