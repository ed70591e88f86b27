#include "IconCatalogue.h"

#include <filesystem>

#include "AppWorld.h"
#include "core/ResourceLookup.h"

using namespace StandardConfigurator;

IconCatalogue::~IconCatalogue() {
    ResourceLookup::Reset();
}

std::string IconCatalogue::Load(const std::string& catalogueFolder, const std::string& roomFolder) {
    AppWorld::RegisterAllTypes();
    // The catalogue comes first: it declares the surface types the room's walls and floor carry.
    for (const std::string& folder : {catalogueFolder, roomFolder}) {
        if (folder.empty())
            continue;
        if (!std::filesystem::is_directory(folder))
            return folder + " is not a folder";
        const Engine::AssetLoadResult loaded = assets.LoadFolder(folder);
        if (!loaded)
            return folder + ": " + loaded.ToString();
    }
    // Sets name their products by resource key.
    ResourceLookup::SetSources({&assets, nullptr});
    ResourceLookup::Initialize();
    dealer.Enable({});
    return {};
}
