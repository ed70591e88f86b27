/*
 * Answers the catalogue requests by turning entries of the shared catalogue into JSON replies.
 * Each public endpoint first runs the same signed-request check and returns its failure unchanged,
 * then reads its own fields, looks up what they name and builds the reply. Dealer and gallery
 * requests find the dealer the same way, and the dealer's series list decides what both contain.
 * The price list alone goes through the context's reply cache, with a private method as the
 * builder.
 */
#include "backend/CatalogueEndpoints.h"

#include <algorithm>

#include "backend/Catalogue.h"
#include "backend/detail/ReplyJson.h"
#include "backend/detail/RequestChecks.h"
#include "platform/codec/Digest.h"

namespace KorvanServer {
namespace {

using detail::Json;

// The signed-request preamble shared by these endpoints: fields present, token valid.
std::optional<Reply> CheckSigned(const FormFields& form, const ServerContext& context,
                                 std::initializer_list<std::string_view> ownFields) {
    // The first failing check decides the reply: the signing fields, then the endpoint's own
    // fields, then their length, and the token last. An empty optional means the request may go
    // on, so every caller must return a filled one before it touches the catalogue.
    if (auto missing = detail::MissingField(form, {"tokenID", "token"})) {
        return missing;
    }
    if (auto missing = detail::MissingField(form, ownFields)) {
        return missing;
    }
    for (const std::string_view key : ownFields) {
        if (auto tooLong = detail::TooLong(form, key, context.limits.otherFieldBytes)) {
            return tooLong;
        }
    }
    return detail::InvalidToken(detail::Field(form, "tokenID"), detail::Field(form, "token"),
                                context.requestSecret);
}

// The identity is text from the request, so it is passed through QuotedForStatus before it joins
// the status message.
Reply UnknownDealer(std::string_view identity) {
    return Reply::Failure("Unknown dealer " + detail::QuotedForStatus(identity));
}

Json SeriesJson(const Series& series, const Range& range) {
    Json categories = Json::array();
    for (const SeriesCategory& category : series.categories) {
        Json products = Json::array();
        for (const std::string& key : category.products) {
            // A key the range doesn't know is still sent, with an empty materials list, so a
            // category keeps its full number of products.
            const RangeProduct* product = range.FindProduct(key);
            products.push_back({{"key", key},
                                {"materials", product != nullptr ? product->materials
                                                                 : std::vector<std::string>()}});
        }
        categories.push_back({{"key", category.key}, {"products", std::move(products)}});
    }
    return {
        {"serieID", series.serieID}, {"key", series.key}, {"categories", std::move(categories)}};
}

Json DealerJson(const DealerEntry& dealer, const ServerContext& context) {
    // Series keep the dealer's own order, and ids missing from the range are left out without an
    // error: 3, 9, 1 with no series 9 gives 3, 1.
    Json series = Json::array();
    for (const int id : dealer.series) {
        if (const Series* found = context.catalogue.range.FindSeries(id)) {
            series.push_back(SeriesJson(*found, context.catalogue.range));
        }
    }
    return {{"name", dealer.name},
            {"countryID", dealer.countryID},
            {"emailPre", dealer.emailPre},
            {"emailPost", dealer.emailPost},
            {"logoUrl", context.ResolveAddress(dealer.logoUrl)},
            {"splashHeader", dealer.splashHeader},
            {"splashText", dealer.splashText},
            {"splashButton", dealer.splashButton},
            {"splashImageUrl", context.ResolveAddress(dealer.splashImageUrl)},
            {"splashEnabled", dealer.splashEnabled},
            {"magentoUrl", dealer.magentoUrl},
            {"magentoPost", dealer.magentoPost},
            {"productIdPrefix", dealer.productIdPrefix},
            {"materialExcludes", dealer.materialExcludes},
            {"series", std::move(series)}};
}

}  // namespace

Reply CatalogueEndpoints::GetCountries(const FormFields& form, ServerContext& context) {
    // The empty list means no fields beyond tokenID and token are required.
    if (auto failure = CheckSigned(form, context, {})) {
        return *failure;
    }
    Json countries = Json::array();
    for (const Country& country : context.catalogue.countries) {
        // Countries with showOnCountryList false are sent too; the flag travels with them and
        // filters nothing here.
        countries.push_back({{"name", country.name},
                             {"ID", country.id},
                             {"dealerMail", country.dealerMail},
                             {"languageID", country.languageID},
                             {"showOnCountryList", country.showOnCountryList}});
    }
    return detail::SuccessReply({{"country", std::move(countries)}});
}

Reply CatalogueEndpoints::GetLanguages(const FormFields& form, ServerContext& context) {
    if (auto failure = CheckSigned(form, context, {})) {
        return *failure;
    }
    Json languages = Json::array();
    for (const Language& language : context.catalogue.languages) {
        languages.push_back({{"name", language.name}, {"ID", language.id}});
    }
    return detail::SuccessReply({{"language", std::move(languages)}});
}

Reply CatalogueEndpoints::GetDealer(const FormFields& form, ServerContext& context) {
    if (auto failure = CheckSigned(form, context, {"dealerEmail"})) {
        return *failure;
    }
    const std::string_view identity = detail::Field(form, "dealerEmail");
    const DealerEntry* dealer = context.catalogue.FindDealer(identity);
    // Also reached with an empty identity when the catalogue has no default dealer.
    if (dealer == nullptr) {
        return UnknownDealer(identity);
    }
    return detail::SuccessReply(DealerJson(*dealer, context));
}

Reply CatalogueEndpoints::GetSceneGallery(const FormFields& form, ServerContext& context) {
    if (auto failure = CheckSigned(form, context, {"dealer"})) {
        return *failure;
    }
    const std::string_view identity = detail::Field(form, "dealer");
    const DealerEntry* dealer = context.catalogue.FindDealer(identity);
    if (dealer == nullptr) {
        return UnknownDealer(identity);
    }
    const Gallery& gallery = context.catalogue.gallery;
    // A dealer without matching series gets a success reply with an empty list. The filter
    // compares ids with the dealer's list directly and, unlike DealerJson, doesn't ask whether the
    // range knows the series.
    Json scenes = Json::array();
    for (const GalleryScene& scene : gallery.scenes) {
        // A dealer's customers only see prepared scenes of the series it sells.
        if (std::find(dealer->series.begin(), dealer->series.end(), scene.seriesID) ==
            dealer->series.end()) {
            continue;
        }
        scenes.push_back({{"name", scene.name},
                          {"image", scene.image},
                          {"sceneID", scene.sceneID},
                          {"seriesID", scene.seriesID}});
    }
    // No slash is put in before "images/", so publicAddress has to end in one. The path ends in a
    // slash because each scene's image is sent as a bare file name.
    return detail::SuccessReply(
        {{"imagePath", context.publicAddress + "images/" + gallery.imageFolder + "/"},
         {"scenes", std::move(scenes)}});
}

Reply CatalogueEndpoints::GetPricelist(const FormFields& form, ServerContext& context) {
    if (auto failure = CheckSigned(form, context, {"countryID"})) {
        return *failure;
    }
    const std::string_view text = detail::Field(form, "countryID");
    // Parsing comes before the cache, so text that is no whole number never becomes a cache key.
    const std::optional<int> countryID = detail::ParseWholeNumber(text);
    if (!countryID) {
        return detail::MalformedField("countryID", "a whole number", text);
    }
    // The country id is the only key, so the built reply must depend on nothing else in the
    // request, such as the token. The builder captures local variables by reference and is valid
    // only during this call.
    return context.priceListReplies->Get(*countryID,
                                         [&] { return PriceListReply(*countryID, context); });
}

Reply CatalogueEndpoints::PriceListReply(int countryID, const ServerContext& context) {
    const PriceList* list = context.catalogue.FindPriceList(countryID);
    if (list == nullptr) {
        return Reply::Failure("No price list for countryID " + std::to_string(countryID));
    }
    const Country* country = context.catalogue.FindCountry(countryID);
    // A price list can exist without a country entry. Names are then looked up under language 0,
    // and an item without a name in that language is sent with an empty one.
    const int languageID = country != nullptr ? country->languageID : 0;
    Json items = Json::array();
    for (const PriceEntry& entry : list->items) {
        // A price whose number isn't in the range is still sent, with empty name and sap, so the
        // client gets every entry of the list.
        const Item* item = context.catalogue.range.FindItem(entry.number);
        std::string name;
        std::string sap;
        if (item != nullptr) {
            const auto found = item->names.find(languageID);
            name = found != item->names.end() ? found->second : std::string();
            sap = item->sap;
        }
        items.push_back({{"name", std::move(name)},
                         {"ID", entry.id},
                         {"countryID", list->countryID},
                         {"number", entry.number},
                         {"price", entry.price},
                         {"sap", std::move(sap)}});
    }
    // The digest covers exactly what a client prices from, so any change of a name, price, SAP
    // number or the set of items gives a new version; built with the cached reply, it costs
    // nothing per request.
    std::string digest = Engine::Digest::Sha256Hex(items.dump());
    // The digest has to be taken before items is moved away here. The date lies outside it, so a
    // list where only the date changes keeps its digest, while reordering the entries gives a new
    // one.
    return detail::SuccessReply(
        {{"item", std::move(items)}, {"date", list->date}, {"digest", std::move(digest)}});
}

}  // namespace KorvanServer
