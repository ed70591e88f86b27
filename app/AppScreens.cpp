/*
 * Prepares what the screens depend on and then creates them in the world. `Build` goes from atlas
 * pictures to the dealer and texts, then the key-value store, and instantiates the layouts last,
 * so those are all in place when the screens come into being. A missing picture, asset or root
 * template ends it with a message, whereas a missing store folder only costs a warning.
 */
#include "AppScreens.h"

#include "dvar/DVarContainer.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/settings/Environment.h"
#include "platform/settings/Settings.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/KeyValueStoreService.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/UiRoot.h"
#include "server/Dealer.h"
#include "server/DealerIdentities.h"

using namespace Dvar;
using namespace Server;

// The folder from the settings wins over the environment. An empty path means that neither names a
// place, which `Build` tests before opening a store.
std::filesystem::path AppScreens::StoreFile(const Engine::Settings& settings) {
    if (!settings.keyValueStoreFolder.empty()) {
        return Engine::KeyValueStore::FileIn(settings.keyValueStoreFolder);
    }
    return Engine::KeyValueStore::DefaultPath(Engine::Environment::Process())
        .value_or(std::filesystem::path());
}

std::string AppScreens::Build(Engine::World& world, const Engine::AssetDatabase& assets,
                              const std::filesystem::path& uiFolder,
                              const std::vector<std::string>& layouts,
                              const std::vector<const Engine::Atlas*>& atlases,
                              const Engine::Settings& settings) {
    // The first atlas that fails to load ends the build, before the dealer, the texts or the world
    // have been touched.
    for (const Engine::Atlas* atlas : atlases) {
        if (const Engine::AtlasLoadResult loaded = atlas->LoadTexture(uiFolder.string()); !loaded)
            return loaded.error;
    }
    const std::vector<Dealer*> dealers = assets.GetAssets<Dealer>();
    const std::vector<DVarContainer*> texts = assets.GetAssets<DVarContainer>();
    if (dealers.empty() || texts.empty())
        return uiFolder.string() + ": the screens need a Dealer and a DVarContainer asset";
    // The deployment's dealer, before its record is downloaded: finishes are offered without a
    // dealer's exclusions until then.
    dealers.front()->Enable(DealerIdentities::FromSettings(settings));
    // As with the dealer, only the first container found is enabled, so load order decides if the
    // data holds several.
    texts.front()->Enable();

    const std::filesystem::path store = StoreFile(settings);
    if (store.empty()) {
        Engine::Log::Warning(
            "AppScreens: neither XDG_DATA_HOME nor HOME is set, so the chosen country is not "
            "kept; set keyValueStoreFolder in the settings");
    } else {
        Engine::KeyValueStoreService::Of(world).Open(store);
    }

    // The root is checked for its `UiRoot` component as well as its name, before anything is
    // instantiated.
    const Engine::SceneObject* root = assets.FindTemplate(kRootTemplate);
    if (root == nullptr || root->GetComponent<Engine::UiRoot>() == nullptr)
        return uiFolder.string() + ": no template \"" + kRootTemplate + "\" with a UiRoot";
    // The root goes first in the list. The ui folder declares it among its layouts too, so the
    // loop passes over that name to keep it from being instantiated twice.
    std::vector<const Engine::SceneObject*> sources{root};
    for (const std::string& name : layouts) {
        if (name != kRootTemplate)
            sources.push_back(assets.FindTemplate(name));
    }
    world.InstantiateTogether(sources);
    return {};
}
