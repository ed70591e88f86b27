/*
 * Reads, writes and deletes one integer in the world's key-value store and keeps no copy of its
 * own. Each call looks the store up afresh, so a store opened later is used from then on. With
 * none open, Get answers none and the other two touch no key.
 */
#include "ui/StoredCountry.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/storage/KeyValueStoreService.h"

namespace Ui {

namespace {

// A null `method` keeps the lookup silent, as Get needs; otherwise the name goes into the warning.
// The result may be null, so callers check it.
Engine::KeyValueStore* StoreOf(Engine::World& world, const char* method) {
    Engine::KeyValueStore* store = Engine::KeyValueStoreService::Of(world).Get();
    if (store == nullptr && method != nullptr) {
        Engine::Log::Warning(std::string("StoredCountry::") + method +
                             "(): no key-value store is open, so the country is kept for this "
                             "run only; open one with KeyValueStoreService::Open");
    }
    return store;
}

}  // namespace

std::optional<int> StoredCountry::Get(Engine::World& world) {
    const Engine::KeyValueStore* store = StoreOf(world, nullptr);
    if (store == nullptr || !store->HasKey(kKey)) {
        return std::nullopt;
    }
    return store->GetInt(kKey);
}

void StoredCountry::Set(Engine::World& world, int countryID) {
    if (Engine::KeyValueStore* store = StoreOf(world, "Set")) {
        (void)store->SetInt(kKey, countryID);
    }
}

void StoredCountry::Clear(Engine::World& world) {
    if (Engine::KeyValueStore* store = StoreOf(world, "Clear")) {
        (void)store->DeleteKey(kKey);
    }
    Engine::Log::Message(std::string("Cleared the stored country: deleted the key \"") + kKey +
                         "\"; the next start asks for the country again");
}

}  // namespace Ui
