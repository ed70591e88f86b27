/*
 * Turns the JSON files of one data folder into a Catalogue, or into a list of error texts. Load
 * runs the readers one after another over a single LoadContext, which carries the folder, the
 * error collector, the catalogue being filled and the map from language code to language id. The
 * readers of languages, countries and dealers keep an entry even when it has errors, so one run
 * can report many problems and later steps can still look the entry up. Lookups into a file that
 * could not be read are mostly skipped, which keeps one broken file from causing a flood of
 * follow-on errors.
 */
#include "backend/CatalogueLoader.h"

#include "platform/json/JsonKind.h"

#include <cctype>
#include <set>

#include "backend/detail/CatalogueLoading.h"

namespace KorvanServer {

// The line break goes in front of an error once there is text before it, so the result has no
// trailing break: "a" and "b" give "a\nb", and no errors give an empty string.
std::string CatalogueLoadResult::Message() const {
    std::string text;
    for (const std::string& error : errors) {
        text += (text.empty() ? "" : "\n") + error;
    }
    return text;
}

CatalogueLoadResult CatalogueLoader::Load(const std::filesystem::path& folder) {
    CatalogueLoadResult result;
    std::error_code error;
    // With the error_code overload, a folder that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::is_directory(folder, error)) {
        result.errors.push_back(folder.string() + ": the data folder does not exist");
        return result;
    }
    Catalogue catalogue;
    // The collector works on result.errors, which is why the emptiness test at the end sees what
    // each step has reported.
    detail::DataErrors errors(result.errors);
    detail::LoadContext context{folder, errors, catalogue, {}};
    // The order matters: countries and localized names look languages up, dealers and the gallery
    // look the range up, and the cross-reference check needs countries, dealers and price lists
    // together. Moving a reader ahead of one it depends on would report valid references as
    // unknown.
    detail::LoadLanguages(context);
    detail::LoadRange(context);
    detail::LoadCountries(context);
    detail::LoadDealers(context);
    detail::LoadPriceLists(context);
    detail::LoadRetailer(context);
    detail::LoadTexts(context);
    detail::LoadGallery(context);
    detail::CheckCrossReferences(context);
    if (result.errors.empty()) {
        result.catalogue = std::move(catalogue);
    }
    return result;
}

namespace detail {

// Reads an object of texts keyed by language code and returns them keyed by language id. With the
// codes en = 1 and de = 2, {"en": "Chair"} gives {1: "Chair"} and one error for the missing "de".
// The result may be incomplete, but then an error has been recorded.
LocalizedText ReadNames(ObjectReader& reader, std::string_view key, const LoadContext& context) {
    LocalizedText names;
    const DataJson* object = reader.Object(key);
    if (object == nullptr) {
        return names;
    }
    const std::string path = reader.PathOf(key);
    // Without the language file the code map is empty, and each code in the object would be
    // reported as unknown.
    if (context.errors.IsUnreadable("languages.json")) {
        return names;
    }
    for (const auto& [code, text] : object->items()) {
        const auto language = context.languageIds.find(code);
        if (language == context.languageIds.end()) {
            context.errors.Add(reader.File(), path + "." + code,
                               "no language with this code in languages.json");
        } else if (!text.is_string()) {
            context.errors.Add(reader.File(), path + "." + code,
                               "expected a string, got " + Engine::JsonKind(text));
        } else {
            names[language->second] = text.get<std::string>();
        }
    }
    for (const auto& [code, id] : context.languageIds) {
        // A code that is present with a value other than a string was reported in the loop above;
        // the search in the object keeps it from being reported a second time as missing.
        if (names.find(id) == names.end() && object->find(code) == object->end()) {
            context.errors.Add(reader.File(), path,
                               "missing the text for language " + Quoted(code));
        }
    }
    return names;
}

// Checks only addresses that begin with the server mark; others, an empty one included, pass
// unexamined. "{server}images/a.png" leaves "images/a.png", which must be a regular file below the
// data folder.
void CheckPictureAddress(ObjectReader& reader, std::string_view key, const std::string& address,
                         const LoadContext& context) {
    const std::string_view mark = CatalogueLoader::serverAddressMark;
    if (address.rfind(mark, 0) != 0) {
        return;
    }
    const std::string relative = address.substr(mark.size());
    std::error_code error;
    // The text tests come first, so a path outside images/ or with ".." is refused without a look
    // at the disk. The ".." test covers the whole text, so a file named "a..b.png" is refused too.
    if (relative.rfind("images/", 0) != 0 || relative.find("..") != std::string::npos ||
        !std::filesystem::is_regular_file(context.folder / relative, error)) {
        reader.Error(key, "no picture " + Quoted(relative) + " in the data folder");
    }
}

// Fills two structures that must agree: the catalogue's language list, searched by id, and the
// context's languageIds, through which ReadNames turns codes into ids.
void LoadLanguages(LoadContext& context) {
    const std::optional<DataJson> document =
        ReadDataFile(context.folder, "languages.json", context.errors);
    if (!document) {
        return;
    }
    ObjectReader root(*document, "languages.json", {}, context.errors);
    const DataJson* list = root.Array("language");
    for (std::size_t i = 0; list != nullptr && i < list->size(); ++i) {
        ObjectReader reader((*list)[i], "languages.json", ElementPath("language", i),
                            context.errors);
        Language language{reader.String("name"), reader.Int("ID"), reader.String("code")};
        // The search has to run before the push_back below, or the entry would find itself and be
        // reported as its own duplicate.
        if (context.catalogue.FindLanguage(language.id) != nullptr) {
            reader.Error("ID", "another language has the id " + std::to_string(language.id));
        }
        // For a repeated code, emplace leaves the first id in place and reports through its second
        // member that nothing was inserted.
        if (!context.languageIds.emplace(language.code, language.id).second) {
            reader.Error("code", "another language has the code " + Quoted(language.code));
        }
        context.catalogue.languages.push_back(std::move(language));
    }
}

// The language reference can be checked while reading because languages are loaded by then. The
// dealer and price list of a country are loaded later, so CheckCrossReferences looks at those.
void LoadCountries(LoadContext& context) {
    const std::optional<DataJson> document =
        ReadDataFile(context.folder, "countries.json", context.errors);
    if (!document) {
        return;
    }
    ObjectReader root(*document, "countries.json", {}, context.errors);
    const DataJson* list = root.Array("country");
    for (std::size_t i = 0; list != nullptr && i < list->size(); ++i) {
        ObjectReader reader((*list)[i], "countries.json", ElementPath("country", i),
                            context.errors);
        Country country;
        country.name = reader.String("name");
        country.id = reader.Int("ID");
        country.dealerMail = reader.String("dealerMail");
        country.languageID = reader.Int("languageID");
        country.showOnCountryList = reader.OptionalBool("showOnCountryList", true);
        if (context.catalogue.FindCountry(country.id) != nullptr) {
            reader.Error("ID", "another country has the id " + std::to_string(country.id));
        }
        // An unreadable languages.json leaves no languages to find, so the error is held back in
        // that case.
        if (context.catalogue.FindLanguage(country.languageID) == nullptr &&
            !context.errors.IsUnreadable("languages.json")) {
            reader.Error("languageID", "no language with the id " +
                                           std::to_string(country.languageID) +
                                           " in languages.json");
        }
        context.catalogue.countries.push_back(std::move(country));
    }
}

namespace {

void ReadDealerTexts(ObjectReader& reader, DealerEntry& dealer, const LoadContext& context) {
    dealer.name = reader.String("name");
    // 0 stands for a dealer without a country; CheckCrossReferences looks up only ids above 0.
    dealer.countryID = reader.OptionalInt("countryID", 0);
    dealer.emailPre = reader.OptionalString("emailPre");
    dealer.emailPost = reader.OptionalString("emailPost");
    dealer.logoUrl = reader.OptionalString("logoUrl");
    CheckPictureAddress(reader, "logoUrl", dealer.logoUrl, context);
    dealer.splashHeader = reader.OptionalString("splashHeader");
    dealer.splashText = reader.OptionalString("splashText");
    dealer.splashButton = reader.OptionalString("splashButton");
    dealer.splashImageUrl = reader.OptionalString("splashImageUrl");
    CheckPictureAddress(reader, "splashImageUrl", dealer.splashImageUrl, context);
    dealer.splashEnabled = reader.OptionalBool("splashEnabled", false);
    dealer.magentoUrl = reader.OptionalString("magentoUrl");
    dealer.magentoPost = reader.OptionalString("magentoPost");
    dealer.productIdPrefix = reader.OptionalString("productIdPrefix");
    dealer.replyTo = reader.OptionalString("replyTo");
}

// Needs the range to be loaded already. Unknown entries go to the collector with the path of their
// own array element, so a wrong third entry is reported at index 2 and not just at the key as a
// whole.
void CheckDealerRange(ObjectReader& reader, const DealerEntry& dealer, const Range& range) {
    for (std::size_t i = 0; i < dealer.series.size(); ++i) {
        if (range.FindSeries(dealer.series[i]) == nullptr) {
            reader.Errors().Add(reader.File(), ElementPath(reader.PathOf("series"), i),
                                "no series with the serieID " + std::to_string(dealer.series[i]) +
                                    " in range.json");
        }
    }
    // Excludes are compared with the name key of a finish, not with the id by which scene
    // documents refer to it.
    for (std::size_t i = 0; i < dealer.materialExcludes.size(); ++i) {
        bool known = false;
        for (const Finish& finish : range.finishes) {
            known = known || finish.nameKey == dealer.materialExcludes[i];
        }
        if (!known) {
            reader.Errors().Add(reader.File(), ElementPath(reader.PathOf("materialExcludes"), i),
                                "no finish with the name key " +
                                    Quoted(dealer.materialExcludes[i]) + " in range.json");
        }
    }
}

}  // namespace

void LoadDealers(LoadContext& context) {
    const std::optional<DataJson> document =
        ReadDataFile(context.folder, "dealers.json", context.errors);
    if (!document) {
        return;
    }
    ObjectReader root(*document, "dealers.json", {}, context.errors);
    context.catalogue.mailSender = root.String("sender");
    const DataJson* list = root.Array("dealers");
    // Holds the lower-case identities of all dealers read so far, so "Nord" and "nord" clash. A
    // repeat within one dealer's own list counts as well.
    std::set<std::string> identities;
    for (std::size_t i = 0; list != nullptr && i < list->size(); ++i) {
        ObjectReader reader((*list)[i], "dealers.json", ElementPath("dealers", i), context.errors);
        DealerEntry dealer;
        dealer.identities = reader.OptionalStrings("identities");
        dealer.isDefault = reader.OptionalBool("default", false);
        ReadDealerTexts(reader, dealer, context);
        dealer.materialExcludes = reader.OptionalStrings("materialExcludes");
        dealer.series = reader.Ints("series");
        if (!context.errors.IsUnreadable("range.json")) {
            CheckDealerRange(reader, dealer, context.catalogue.range);
        }
        for (const std::string& identity : dealer.identities) {
            std::string lower;
            for (const char c : identity) {
                // The cast to unsigned char is needed because std::tolower is undefined for
                // negative values, which bytes beyond ASCII have where char is signed.
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            if (identity.empty() || !identities.insert(lower).second) {
                reader.Error("identities", "the identity " + Quoted(identity) +
                                               " is empty or belongs to another dealer too");
            }
        }
        // The current dealer is not in the catalogue yet, so a default found here is an earlier
        // one.
        if (dealer.isDefault && context.catalogue.DefaultDealer() != nullptr) {
            reader.Error("default", "only one dealer can be the default dealer");
        }
        context.catalogue.dealers.push_back(std::move(dealer));
    }
    // Without a "dealers" array there is nothing that could be marked, so the missing default is
    // not reported on top. An empty array does get this error.
    if (list != nullptr && context.catalogue.DefaultDealer() == nullptr) {
        context.errors.Add("dealers.json", "dealers",
                           "no dealer is marked \"default\": true (it answers an empty identity)");
    }
}

// Checks the references that point to data loaded after the entry holding them, or that run both
// ways: countries name a dealer and need a price list, while dealers may name a country. It only
// adds errors and leaves the catalogue unchanged.
void CheckCrossReferences(LoadContext& context) {
    const Catalogue& catalogue = context.catalogue;
    for (std::size_t i = 0; i < catalogue.countries.size(); ++i) {
        const Country& country = catalogue.countries[i];
        // Without a default dealer the empty identity has been reported already.
        const bool reported = country.dealerMail.empty() && catalogue.DefaultDealer() == nullptr;
        // With no dealers loaded at all, each country would fail this lookup, so the error is
        // raised only when there are dealers to choose from.
        if (catalogue.FindDealer(country.dealerMail) == nullptr && !catalogue.dealers.empty() &&
            !reported) {
            context.errors.Add(
                "countries.json", ElementPath("country", i) + ".dealerMail",
                "no dealer with the identity " + Quoted(country.dealerMail) + " in dealers.json");
        }
        if (catalogue.FindPriceList(country.id) == nullptr) {
            context.errors.Add(
                "countries.json", ElementPath("country", i),
                "no price list in pricelists/ for the country id " + std::to_string(country.id));
        }
    }
    for (std::size_t i = 0; i < catalogue.dealers.size(); ++i) {
        const int countryID = catalogue.dealers[i].countryID;
        if (countryID > 0 && catalogue.FindCountry(countryID) == nullptr) {
            context.errors.Add(
                "dealers.json", ElementPath("dealers", i) + ".countryID",
                "no country with the id " + std::to_string(countryID) + " in countries.json");
        }
    }
}

}  // namespace detail
}  // namespace KorvanServer
