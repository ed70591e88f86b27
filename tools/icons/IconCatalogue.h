#pragma once
// The authored data the product pictures are made from: the catalogue, and the room whose
// surfaces prepared sets are placed on, loaded as the application loads them, with the resource
// lookup built on them and a dealer that excludes no finish.

#include <string>

#include "platform/authored/AssetDatabase.h"
#include "server/Dealer.h"

class IconCatalogue {
public:
    IconCatalogue() = default;
    ~IconCatalogue();
    IconCatalogue(const IconCatalogue&) = delete;
    IconCatalogue& operator=(const IconCatalogue&) = delete;

    // The catalogue folder, then the room folder (none: sets cannot be placed); empty on
    // success, else what could not be read, naming the folder and the errors.
    [[nodiscard]] std::string Load(const std::string& catalogueFolder,
                                   const std::string& roomFolder);

    [[nodiscard]] Engine::AssetDatabase& GetAssets() { return assets; }

private:
    Engine::AssetDatabase assets;
    Server::Dealer dealer;
};
