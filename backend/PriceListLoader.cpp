// The price list of every country (pricelists/*.json) and the retailer's discount table
// (retailer.json), which prices baskets from one of those lists.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

#include "backend/detail/CatalogueLoading.h"

namespace KorvanServer::detail {
namespace {

// Entry ids stay stable as long as a list's order does.
constexpr int entryIdsPerCountry = 100000;

// A missing folder is reported as an error, while a folder without .json files gives an empty list
// and no error. Subfolders are not searched.
std::vector<std::filesystem::path> PriceListFiles(const std::filesystem::path& folder,
                                                  DataErrors& errors) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    const std::filesystem::path listFolder = folder / "pricelists";
    if (!std::filesystem::is_directory(listFolder, error)) {
        errors.Add("pricelists", {}, "the folder of price lists is missing");
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(listFolder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // The directory's own order differs between file systems.
    std::sort(files.begin(), files.end());
    return files;
}

// Mistakes are collected and the entry is added all the same, so one pass over a list can report
// several of them.
void ReadPriceEntries(ObjectReader& root, PriceList& list, const Range& range, bool checkItems) {
    const DataJson* items = root.Array("item");
    std::set<std::string> numbers;
    for (std::size_t i = 0; items != nullptr && i < items->size(); ++i) {
        ObjectReader reader((*items)[i], root.File(), ElementPath("item", i), root.Errors());
        PriceEntry entry;
        // The first item of country 49 gets 49 * 100000 + 0 + 1 = 4900001. A list may hold at most
        // 100000 items, or its ids run into those of the next country.
        entry.id = list.countryID * entryIdsPerCountry + static_cast<int>(i) + 1;
        entry.number = reader.String("number");
        entry.price = reader.Int("price");
        // The check is off when range.json could not be read, as every number would then be
        // reported as missing. An unknown number does not enter the set, so its repetition is
        // reported as unknown again and not as priced twice.
        if (checkItems && range.FindItem(entry.number) == nullptr) {
            reader.Error("number",
                         "no item with the number " + Quoted(entry.number) + " in range.json");
        } else if (!numbers.insert(entry.number).second) {
            reader.Error("number", "the item number " + Quoted(entry.number) + " is priced twice");
        }
        if (entry.price < 0) {
            reader.Error("price", "a price cannot be negative");
        }
        list.items.push_back(std::move(entry));
    }
}

bool IsDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    // Digits are checked before std::stoi sees the text, because it throws on letters and would
    // accept a sign or leading spaces.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9'))
            return false;
    }
    const std::chrono::year_month_day day{
        std::chrono::year(std::stoi(std::string(text.substr(0, 4)))),
        std::chrono::month(static_cast<unsigned>(std::stoi(std::string(text.substr(5, 2))))),
        std::chrono::day(static_cast<unsigned>(std::stoi(std::string(text.substr(8, 2)))))};
    // The calendar decides here: 2024-02-29 passes, while 2023-02-29 and 2024-13-01 do not.
    return day.ok();
}

// A list without a "date" changed last when its file did.
std::string LastWrittenDay(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    // The date stays empty when the file's time cannot be read, and LoadPriceLists reports no
    // error for that.
    if (error)
        return {};
    // File times may count from another epoch, so they are converted to system time first. The day
    // is then cut at midnight UTC, not local time.
    const std::chrono::year_month_day day{
        std::chrono::floor<std::chrono::days>(std::chrono::file_clock::to_sys(written))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

}  // namespace

// The countries and the range must be in the catalogue before this runs, since each list is
// checked against them, and LoadRetailer must come after it to find its prices.
void LoadPriceLists(LoadContext& context) {
    for (const std::filesystem::path& file : PriceListFiles(context.folder, context.errors)) {
        const std::string name = RelativeName(context.folder, file);
        const std::optional<DataJson> document = ReadDataFile(context.folder, name, context.errors);
        if (!document) {
            continue;
        }
        ObjectReader root(*document, name, {}, context.errors);
        PriceList list;
        list.countryID = root.Int("countryID");
        list.currency = root.String("currency");
        list.date = root.OptionalString("date");
        if (list.date.empty()) {
            list.date = LastWrittenDay(file);
        } else if (!IsDay(list.date)) {
            root.Error("date", "expected a day as YYYY-MM-DD, got " + Quoted(list.date));
        }
        // The lookup comes before the list is appended, so a list cannot clash with itself. Of two
        // lists for one country, the one whose path sorts later gets the error.
        if (context.catalogue.FindCountry(list.countryID) == nullptr) {
            root.Error("countryID", "no country with the id " + std::to_string(list.countryID) +
                                        " in countries.json");
        } else if (context.catalogue.FindPriceList(list.countryID) != nullptr) {
            root.Error("countryID", "another price list is for the country id " +
                                        std::to_string(list.countryID));
        }
        ReadPriceEntries(root, list, context.catalogue.range,
                         !context.errors.IsUnreadable("range.json"));
        context.catalogue.priceLists.push_back(std::move(list));
    }
}

void LoadRetailer(LoadContext& context) {
    const std::optional<DataJson> document =
        ReadDataFile(context.folder, "retailer.json", context.errors);
    if (!document) {
        return;
    }
    ObjectReader root(*document, "retailer.json", {}, context.errors);
    RetailerTable& table = context.catalogue.retailer;
    table.countryID = root.Int("countryID");
    table.currency = root.String("currency");
    table.productIdPrefix = root.OptionalString("productIdPrefix");
    table.defaultPercent = root.OptionalNumber("defaultPercent", 0.0);
    // This stays null when the country has no price list. The percentages are still checked then,
    // but the item numbers are not, or one wrong country id would bring an error for every
    // discount.
    const PriceList* prices = context.catalogue.FindPriceList(table.countryID);
    if (prices == nullptr) {
        root.Error("countryID",
                   "no price list for the country id " + std::to_string(table.countryID));
    }
    const auto checkPercent = [](ObjectReader& reader, const char* key, double percent) {
        // Both ends are allowed, so 0 and 100 pass. The same check serves the default and each
        // single discount.
        if (percent < 0.0 || percent > 100.0) {
            reader.Error(key, "expected a percentage from 0 to 100");
        }
    };
    checkPercent(root, "defaultPercent", table.defaultPercent);
    const DataJson* discounts = root.Array("discounts");
    for (std::size_t i = 0; discounts != nullptr && i < discounts->size(); ++i) {
        ObjectReader reader((*discounts)[i], "retailer.json", ElementPath("discounts", i),
                            context.errors);
        RetailerDiscount discount{reader.String("number"), reader.Number("percent")};
        checkPercent(reader, "percent", discount.percent);
        if (prices != nullptr && prices->Find(discount.number) == nullptr) {
            reader.Error("number", "the item number " + Quoted(discount.number) +
                                       " is not in the price list of country " +
                                       std::to_string(table.countryID));
        }
        table.discounts.push_back(std::move(discount));
    }
}

}  // namespace KorvanServer::detail
