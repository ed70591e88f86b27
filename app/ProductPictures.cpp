/*
 * Replaces the sprites and pictures of already loaded atlases with those rendered at build time.
 * `Load` reads the folder into a temporary database and matches atlases by id. Problems are only
 * logged, so the caller carries on without the pictures.
 */
#include "ProductPictures.h"

#include <filesystem>

#include "platform/authored/AssetDatabase.h"
#include "platform/log/Log.h"
#include "platform/ui/Atlas.h"

namespace ProductPictures {
namespace {

constexpr const char* kWarning = "Product pictures: ";

}  // namespace

std::string BuiltFolder() {
    return KORVAN_ICONS_DIR;
}

void Load(const Engine::AssetDatabase& assets, const std::string& folder) {
    if (!std::filesystem::is_directory(folder)) {
        Engine::Log::Warning(kWarning + folder +
                             " is not a folder; build the korvan_product_icons target");
        return;
    }
    // A database of its own: the rendered atlases carry the ids of the catalogue's.
    Engine::AssetDatabase rendered;
    const Engine::AssetLoadResult loaded = rendered.LoadFolder(folder);
    if (!loaded) {
        Engine::Log::Warning(kWarning + folder + ": " + loaded.ToString());
        return;
    }
    for (const Engine::Atlas* source : rendered.GetAssets<Engine::Atlas>()) {
        // `assets` is const, but the atlas found is not: it is changed in place. Rendered atlases
        // without a counterpart are ignored.
        Engine::Atlas* declared = assets.FindAsset<Engine::Atlas>(source->id);
        if (declared == nullptr)
            continue;
        // The picture comes before the sprites, so after a failure the atlas keeps its declared
        // sprites.
        if (const Engine::AtlasLoadResult picture = declared->LoadTexture(folder); !picture) {
            Engine::Log::Warning(kWarning + picture.error, declared);
            continue;
        }
        declared->sprites = source->sprites;
    }
}

}  // namespace ProductPictures
