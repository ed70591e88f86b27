// The product range (range.json): finishes, finish groups, categories, packs, product templates,
// series and item numbers, each entry with its wording in every language.

#include <cctype>
#include <set>

#include "backend/detail/CatalogueLoading.h"

namespace KorvanServer::detail {
namespace {

constexpr const char* rangeFile = "range.json";

// The casts matter: isdigit is undefined for negative values, which a plain char can hold for
// non-ASCII bytes. "07" passes; "7", "007" and "0a" do not.
bool IsTwoDigitId(const std::string& id) {
    return id.size() == 2 && std::isdigit(static_cast<unsigned char>(id[0])) &&
           std::isdigit(static_cast<unsigned char>(id[1]));
}

// Runs `read` for each element of the array `key` with a reader positioned on it.
template <class Read>
void ForEachElement(ObjectReader& root, const char* key, DataErrors& errors, Read read) {
    // A null list runs `read` zero times, just like an empty one.
    const DataJson* list = root.Array(key);
    for (std::size_t i = 0; list != nullptr && i < list->size(); ++i) {
        ObjectReader reader((*list)[i], rangeFile, ElementPath(key, i), errors);
        read(reader);
    }
}

// Appends to `keys` in file order. `seen` lives for one call, so a key may appear in both
// finishGroups and categories but not twice in either.
void ReadNamedKeys(ObjectReader& root, const char* member, std::vector<NamedKey>& keys,
                   LoadContext& context) {
    std::set<std::string> seen;
    ForEachElement(root, member, context.errors, [&](ObjectReader& reader) {
        NamedKey entry{reader.String("key"), ReadNames(reader, "names", context)};
        // The key is copied into `seen` here, before `entry` is moved into the list. A repeated
        // key is reported and still appended.
        if (!seen.insert(entry.key).second) {
            reader.Error("key", "the key " + Quoted(entry.key) + " is listed twice");
        }
        keys.push_back(std::move(entry));
    });
}

// Derives the key from the name instead of reading it: "Box 2" becomes "KOLLI_BOX 2". Letters are
// raised byte by byte; digits and spaces stay as they are.
void ReadKolli(ObjectReader& root, std::vector<NamedKey>& kolli, LoadContext& context) {
    ForEachElement(root, "kolli", context.errors, [&](ObjectReader& reader) {
        const std::string name = reader.String("name");
        std::string key = "KOLLI_";
        for (const char c : name) {
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        kolli.push_back({std::move(key), ReadNames(reader, "names", context)});
    });
}

// The lookup has to come before push_back, or each finish would find itself and count as a
// duplicate. A finish with a bad id is still added, so products that refer to it do not raise a
// second error.
void ReadFinishes(ObjectReader& root, Range& range, LoadContext& context) {
    ForEachElement(root, "finishes", context.errors, [&](ObjectReader& reader) {
        Finish finish{reader.String("id"), reader.String("nameKey"),
                      ReadNames(reader, "names", context)};
        // The shape is tested first, so an id gets one error at most: two entries with "7" are
        // both reported as malformed, while a second "07" is reported as a duplicate.
        if (!IsTwoDigitId(finish.id)) {
            reader.Error("id", "expected two digits, got " + Quoted(finish.id));
        } else if (range.FindFinish(finish.id) != nullptr) {
            reader.Error("id", "another finish has the id " + Quoted(finish.id));
        }
        range.finishes.push_back(std::move(finish));
    });
}

// Needs range.finishes to be filled already, because materials are resolved against it. An empty
// materials list is accepted.
void ReadProducts(ObjectReader& root, Range& range, LoadContext& context) {
    ForEachElement(root, "products", context.errors, [&](ObjectReader& reader) {
        RangeProduct product;
        product.key = reader.String("key");
        product.materials = reader.OptionalStrings("materials");
        product.names = ReadNames(reader, "names", context);
        if (range.FindProduct(product.key) != nullptr) {
            reader.Error("key", "another product has the key " + Quoted(product.key));
        }
        // Each unknown material is reported under its own index, so one product can yield several
        // errors. They go straight to context.errors because the path names a list element, not a
        // member.
        for (std::size_t i = 0; i < product.materials.size(); ++i) {
            if (range.FindFinish(product.materials[i]) == nullptr) {
                context.errors.Add(rangeFile, ElementPath(reader.PathOf("materials"), i),
                                   "no finish with the id " + Quoted(product.materials[i]));
            }
        }
        range.products.push_back(std::move(product));
    });
}

SeriesCategory ReadSeriesCategory(ObjectReader& reader, const Range& range, DataErrors& errors) {
    SeriesCategory category{reader.String("key"), reader.OptionalStrings("products")};
    bool known = false;
    for (const NamedKey& named : range.categories) {
        known = known || named.key == category.key;
    }
    if (!known) {
        reader.Error("key", "no category with the key " + Quoted(category.key) + " in categories");
    }
    for (std::size_t i = 0; i < category.products.size(); ++i) {
        if (range.FindProduct(category.products[i]) == nullptr) {
            errors.Add(rangeFile, ElementPath(reader.PathOf("products"), i),
                       "no product with the key " + Quoted(category.products[i]) + " in products");
        }
    }
    return category;
}

// Series are told apart by serieID alone; a repeated key is not compared. As with finishes, the
// lookup precedes push_back so that a series does not match itself.
void ReadSeries(ObjectReader& root, Range& range, LoadContext& context) {
    ForEachElement(root, "series", context.errors, [&](ObjectReader& reader) {
        Series series;
        series.serieID = reader.Int("serieID");
        series.key = reader.String("key");
        series.names = ReadNames(reader, "names", context);
        if (range.FindSeries(series.serieID) != nullptr) {
            reader.Error("serieID", "another series has the id " + std::to_string(series.serieID));
        }
        const DataJson* categories = reader.Array("categories");
        for (std::size_t i = 0; categories != nullptr && i < categories->size(); ++i) {
            // A reader of its own gives errors inside a category a path that runs through both the
            // series and the category index.
            ObjectReader categoryReader((*categories)[i], rangeFile,
                                        ElementPath(reader.PathOf("categories"), i),
                                        context.errors);
            series.categories.push_back(ReadSeriesCategory(categoryReader, range, context.errors));
        }
        range.series.push_back(std::move(series));
    });
}

void ReadItems(ObjectReader& root, Range& range, LoadContext& context) {
    ForEachElement(root, "items", context.errors, [&](ObjectReader& reader) {
        Item item{reader.String("number"), ReadNames(reader, "names", context),
                  reader.OptionalString("sap")};
        // Emptiness is tested first, so a second item without a number is reported as empty and
        // not also as a duplicate.
        if (item.number.empty()) {
            reader.Error("number", "an item number cannot be empty");
        } else if (range.FindItem(item.number) != nullptr) {
            reader.Error("number", "another item has the number " + Quoted(item.number));
        }
        range.items.push_back(std::move(item));
    });
}

}  // namespace

// Fills context.catalogue.range. Nothing is returned and a bad entry does not stop the load, so
// problems have to be looked for in context.errors once this is done.
void LoadRange(LoadContext& context) {
    const std::optional<DataJson> document =
        ReadDataFile(context.folder, rangeFile, context.errors);
    // Without a document the range is left as it was.
    if (!document) {
        return;
    }
    Range& range = context.catalogue.range;
    ObjectReader root(*document, rangeFile, {}, context.errors);
    // Later sections refer to earlier ones, so the order here is the order of dependence.
    ReadFinishes(root, range, context);
    ReadNamedKeys(root, "finishGroups", range.finishGroups, context);
    ReadNamedKeys(root, "categories", range.categories, context);
    ReadKolli(root, range.kolli, context);
    // Looks up finishes, while ReadSeries looks up categories and products. Were ReadSeries to run
    // first, each product a series lists would be reported as unknown.
    ReadProducts(root, range, context);
    ReadSeries(root, range, context);
    ReadItems(root, range, context);
}

}  // namespace KorvanServer::detail
