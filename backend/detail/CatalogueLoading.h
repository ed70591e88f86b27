#pragma once
// The steps of CatalogueLoader, one file group each, sharing what earlier steps loaded.

#include <filesystem>
#include <map>
#include <string>

#include "backend/Catalogue.h"
#include "backend/detail/DataFile.h"

namespace KorvanServer::detail {

struct LoadContext {
    std::filesystem::path folder;
    DataErrors& errors;
    Catalogue& catalogue;
    std::map<std::string, int, std::less<>> languageIds;  // by code
};

// A {"da": "...", "en": "..."} member with a text for every language.
[[nodiscard]] LocalizedText ReadNames(ObjectReader& reader, std::string_view key,
                                      const LoadContext& context);
// A picture address: either outside this server, or the address mark followed by a path under
// images/ that must exist in the data folder.
void CheckPictureAddress(ObjectReader& reader, std::string_view key, const std::string& address,
                         const LoadContext& context);

void LoadLanguages(LoadContext& context);
void LoadRange(LoadContext& context);
void LoadCountries(LoadContext& context);
void LoadDealers(LoadContext& context);
void LoadPriceLists(LoadContext& context);
void LoadRetailer(LoadContext& context);
void LoadTexts(LoadContext& context);
void LoadGallery(LoadContext& context);
// What can only be checked once every file is in: countries naming dealers, for example.
void CheckCrossReferences(LoadContext& context);

}  // namespace KorvanServer::detail
