#pragma once
// The world's persistent key-value store: the application opens the user's store file when it
// starts (tests open one in a temporary folder). Before that there is no store, so nothing read
// is found and nothing written is kept.

#include <filesystem>
#include <memory>

#include "platform/scene/World.h"
#include "platform/storage/KeyValueStore.h"

namespace Engine {

class KeyValueStoreService final : public WorldExtension {
public:
    explicit KeyValueStoreService(World&) {}

    [[nodiscard]] static KeyValueStoreService& Of(World& world) {
        return world.GetExtension<KeyValueStoreService>();
    }

    // Reads `file` (a missing one is an empty store) and keeps it for every later change.
    KeyValueStore& Open(std::filesystem::path file);
    // None until a store was opened.
    [[nodiscard]] KeyValueStore* Get() const { return store.get(); }

private:
    std::unique_ptr<KeyValueStore> store;
};

}  // namespace Engine
