/*
 * Owns the one open store; opening another destroys it and ends earlier references.
 */
#include "platform/storage/KeyValueStoreService.h"

#include <utility>

namespace Engine {

KeyValueStore& KeyValueStoreService::Open(std::filesystem::path file) {
    store = std::make_unique<KeyValueStore>(std::move(file));
    return *store;
}

}  // namespace Engine
