/*
 * Answers lookups in the loaded catalogue by key, number, id or dealer identity. Nearly all are
 * linear scans through one shared template, which hands out a pointer into the catalogue's own
 * vectors, or null when nothing matches; texts sit in a map by language id. No lookup changes or
 * copies an entry, so a pointer is good only while its vector stays unchanged.
 */
#include "backend/Catalogue.h"

#include <cctype>

#include "platform/codec/AsciiText.h"

namespace KorvanServer {
namespace {

// The first match in vector order wins, so a later duplicate is never found.
template <class T, class Predicate>
const T* FindFirst(const std::vector<T>& entries, Predicate matches) {
    for (const T& entry : entries) {
        if (matches(entry)) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

const RangeProduct* Range::FindProduct(std::string_view key) const {
    return FindFirst(products, [key](const RangeProduct& p) { return p.key == key; });
}

const Series* Range::FindSeries(int serieID) const {
    return FindFirst(series, [serieID](const Series& s) { return s.serieID == serieID; });
}

const Item* Range::FindItem(std::string_view number) const {
    return FindFirst(items, [number](const Item& i) { return i.number == number; });
}

const Finish* Range::FindFinish(std::string_view id) const {
    return FindFirst(finishes, [id](const Finish& f) { return f.id == id; });
}

const PriceEntry* PriceList::Find(std::string_view number) const {
    return FindFirst(items, [number](const PriceEntry& e) { return e.number == number; });
}

// An item's own entry wins even when it is lower than the default: with defaultPercent 10 and an
// entry of 0, the item gets 0.
double RetailerTable::PercentFor(std::string_view number) const {
    const RetailerDiscount* discount =
        FindFirst(discounts, [number](const RetailerDiscount& d) { return d.number == number; });
    return discount != nullptr ? discount->percent : defaultPercent;
}

const Language* Catalogue::FindLanguage(int id) const {
    return FindFirst(languages, [id](const Language& l) { return l.id == id; });
}

const Country* Catalogue::FindCountry(int id) const {
    return FindFirst(countries, [id](const Country& c) { return c.id == id; });
}

const DealerEntry* Catalogue::FindDealer(std::string_view identity) const {
    // Only an empty identity gets the default dealer. One that is filled in but unknown ends in
    // null below.
    if (identity.empty()) {
        return DefaultDealer();
    }
    return FindFirst(dealers, [identity](const DealerEntry& dealer) {
        for (const std::string& known : dealer.identities) {
            if (Engine::EqualsIgnoringCase(known, identity)) {
                return true;
            }
        }
        return false;
    });
}

// Null when no dealer carries the flag, so callers asking with an empty identity must expect null
// too.
const DealerEntry* Catalogue::DefaultDealer() const {
    return FindFirst(dealers, [](const DealerEntry& d) { return d.isDefault; });
}

const PriceList* Catalogue::FindPriceList(int countryID) const {
    return FindFirst(priceLists,
                     [countryID](const PriceList& p) { return p.countryID == countryID; });
}

const std::vector<DynamicVariable>* Catalogue::FindTexts(int languageID) const {
    const auto found = texts.find(languageID);
    return found != texts.end() ? &found->second : nullptr;
}

const GalleryScene* Catalogue::FindGalleryScene(std::string_view sceneID) const {
    return FindFirst(gallery.scenes,
                     [sceneID](const GalleryScene& s) { return s.sceneID == sceneID; });
}

// The fallback serves both an unknown language and an unknown key. A key that exists with an empty
// value returns that empty text, and the earlier of two equal keys wins.
std::string Catalogue::Text(int languageID, std::string_view key, std::string_view fallback) const {
    if (const std::vector<DynamicVariable>* variables = FindTexts(languageID)) {
        for (const DynamicVariable& variable : *variables) {
            if (variable.key == key) {
                return variable.value;
            }
        }
    }
    return std::string(fallback);
}

}  // namespace KorvanServer
