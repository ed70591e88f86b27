#pragma once
// The server's read-only catalogue: countries, languages, dealers, the product range, price
// lists, dynamic texts, the gallery and the retailer's discount table, loaded once from the data
// folder (see CatalogueLoader) and shared by every request thread.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KorvanServer {

// One text per language id.
using LocalizedText = std::map<int, std::string>;

struct Language {
    std::string name;
    int id = 0;
    std::string code;  // how the data files name the language ("da")
};

struct Country {
    std::string name;
    int id = 0;
    std::string dealerMail;
    int languageID = 0;
    bool showOnCountryList = true;
};

struct Finish {
    std::string id;  // two digits, part of the item numbers
    std::string nameKey;
    LocalizedText names;
};

// A product template the client can place, named by its resource key.
struct RangeProduct {
    std::string key;
    std::vector<std::string> materials;  // finish ids
    LocalizedText names;
};

struct SeriesCategory {
    std::string key;
    std::vector<std::string> products;  // product keys
};

struct Series {
    int serieID = 0;
    std::string key;
    LocalizedText names;
    std::vector<SeriesCategory> categories;
};

struct Item {
    std::string number;
    LocalizedText names;
    std::string sap;
};

// A dynamic-text key with its wording: categories, finish groups, packs.
struct NamedKey {
    std::string key;
    LocalizedText names;
};

struct Range {
    std::vector<Finish> finishes;
    std::vector<NamedKey> finishGroups;
    std::vector<NamedKey> categories;
    std::vector<NamedKey> kolli;  // key "KOLLI_" + the pack's name in upper case
    std::vector<RangeProduct> products;
    std::vector<Series> series;
    std::vector<Item> items;

    [[nodiscard]] const RangeProduct* FindProduct(std::string_view key) const;
    [[nodiscard]] const Series* FindSeries(int serieID) const;
    [[nodiscard]] const Item* FindItem(std::string_view number) const;
    [[nodiscard]] const Finish* FindFinish(std::string_view id) const;
};

// A dealer as the server keeps it in its catalogue (the client's downloaded record is
// Server::Dealer).
struct DealerEntry {
    // Who asks for this dealer: e-mail addresses or dealer ids, compared without letter case.
    std::vector<std::string> identities;
    bool isDefault = false;
    std::string name;
    int countryID = 0;
    std::string emailPre;
    std::string emailPost;
    std::string logoUrl;
    std::string splashHeader;
    std::string splashText;
    std::string splashButton;
    std::string splashImageUrl;
    bool splashEnabled = false;
    std::string magentoUrl;
    std::string magentoPost;
    std::string productIdPrefix;
    std::vector<std::string> materialExcludes;  // finish name keys
    std::vector<int> series;                    // serieIDs of the range, in menu order
    std::string replyTo;                        // where customers' answers to mails go
};

struct PriceEntry {
    int id = 0;
    std::string number;
    int price = 0;
};

struct PriceList {
    int countryID = 0;
    std::string currency;
    // The day these prices took effect (YYYY-MM-DD): the file's "date", else the day it was
    // last written. Sent with the list so a stored quote can say how old its prices are.
    std::string date;
    std::vector<PriceEntry> items;

    [[nodiscard]] const PriceEntry* Find(std::string_view number) const;
};

struct DynamicVariable {
    std::string key;
    std::string value;
    int type = 0;  // 0 text, 1 bool, 2 int, 3 float, 4 colour, 5 picture address
};

struct GalleryScene {
    std::string name;
    std::string image;  // file name inside the gallery's picture folder
    std::string sceneID;
    int seriesID = 0;
    std::string document;  // the scene document as compact JSON text
};

struct Gallery {
    std::string imageFolder;  // below images/
    std::vector<GalleryScene> scenes;
};

struct RetailerDiscount {
    std::string number;
    double percent = 0.0;
};

// The retailer's basket prices: a country's price list less per-item discounts.
struct RetailerTable {
    int countryID = 0;
    std::string currency;
    // The dealer text the client writes after each item number; removed before the lookup.
    std::string productIdPrefix;
    double defaultPercent = 0.0;
    std::vector<RetailerDiscount> discounts;

    [[nodiscard]] double PercentFor(std::string_view number) const;
};

struct Catalogue {
    std::vector<Language> languages;
    std::vector<Country> countries;
    std::vector<DealerEntry> dealers;
    std::string mailSender;
    Range range;
    std::vector<PriceList> priceLists;
    // The dynamic variables of each language id, file texts first, then the range's names.
    std::map<int, std::vector<DynamicVariable>> texts;
    Gallery gallery;
    RetailerTable retailer;

    [[nodiscard]] const Language* FindLanguage(int id) const;
    [[nodiscard]] const Country* FindCountry(int id) const;
    // The empty identity means the default dealer.
    [[nodiscard]] const DealerEntry* FindDealer(std::string_view identity) const;
    [[nodiscard]] const DealerEntry* DefaultDealer() const;
    [[nodiscard]] const PriceList* FindPriceList(int countryID) const;
    [[nodiscard]] const std::vector<DynamicVariable>* FindTexts(int languageID) const;
    [[nodiscard]] const GalleryScene* FindGalleryScene(std::string_view sceneID) const;
    // The text of `key` in that language, or `fallback`.
    [[nodiscard]] std::string Text(int languageID, std::string_view key,
                                   std::string_view fallback) const;
};

}  // namespace KorvanServer
