/*
 * Tests the loading of a data folder, with the seed data as it is and with copies that are broken
 * on purpose. The first tests look up records and texts in the shared seed catalogue. The others
 * copy the seed folder, change files in the copy, load it and compare the errors that were
 * collected. The ordered JSON type keeps members in file order when an edited file is written
 * back.
 */
#include "backend/CatalogueLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "BackendTestSupport.h"

namespace {

using BackendTesting::SeedCatalogue;
using KorvanServer::Catalogue;
using KorvanServer::CatalogueLoader;
using Json = nlohmann::ordered_json;

TEST(CatalogueLoaderTest, SeedDataHoldsTheDeploymentTheClientNeeds) {
    const Catalogue& catalogue = SeedCatalogue();
    // The minimum counts leave room for the seed data to grow. The number of series further down
    // is exact and has to follow the data.
    ASSERT_GE(catalogue.countries.size(), 3u);
    EXPECT_TRUE(std::any_of(catalogue.countries.begin(), catalogue.countries.end(),
                            [](const auto& c) { return !c.showOnCountryList; }));
    // Each country must lead to a price list by its id and to a dealer by its dealerMail, since a
    // client that picks the country goes on to ask for both.
    for (const auto& country : catalogue.countries) {
        EXPECT_NE(catalogue.FindPriceList(country.id), nullptr) << country.name;
        EXPECT_NE(catalogue.FindDealer(country.dealerMail), nullptr) << country.name;
    }
    ASSERT_NE(catalogue.DefaultDealer(), nullptr);
    EXPECT_NE(catalogue.FindDealer("VAMO-dk"), nullptr);
    // One and the same dealer must have all three: excluded materials and both Magento values.
    // Three dealers with one each would not pass.
    EXPECT_TRUE(std::any_of(catalogue.dealers.begin(), catalogue.dealers.end(), [](const auto& d) {
        return !d.materialExcludes.empty() && !d.magentoUrl.empty() && !d.magentoPost.empty();
    }));
    EXPECT_EQ(catalogue.range.series.size(), 2u);
    EXPECT_GE(catalogue.range.items.size(), 15u);
    EXPECT_FALSE(catalogue.gallery.scenes.empty());
}

TEST(CatalogueLoaderTest, EveryLanguageHasEveryTextTheClientAsksFor) {
    const char* keys[] = {
        "VALUTA", "PRICELIST_TOTAL", "PRICELIST_VNR", "DRIVERINFO", "FADERINFO", "DOORSTOPINFO",
        "POPUP_OK", "POPUP_CANCEL", "EMAIL_SENDBTN", "EMAIL_SENDING", "EMAIL_DONE", "EMAIL_ERROR",
        "EMAIL_PRE_TABLE", "EMAIL_POST_TABLE", "EMAIL_TOTAL_PRICE", "COULD_NOT_FIND_SCENEID",
        "CONTINUE", "LOADING_PRODUCTS", "RETURN_SERIES_TITLE", "RETURN_SERIES_TEXT",
        "BLOCKED_POSITION_TITLE", "BLOCKED_POSITION", "BLOCKED_POSITION_OK", "WARNING_LORBA_063",
        "VELDRIN_DRIVER_929", "SETTINGS_UNCATEGORIZED_EXTRAS", "CAT_PLINTHS",
        // Built from range.json: series, categories, finishes, groups, packs, templates.
        "SERIENAVN_NORDVIK", "SERIENAVN_LUNDE", "FINISH_OAK_LACQUERED", "MATGROUP_FRONT",
        "KOLLI_SHELVES4", "nordvik_cabinet_80", "korvan_led_driver"};
    const Catalogue& catalogue = SeedCatalogue();
    ASSERT_GE(catalogue.languages.size(), 2u);
    // Text returns the given fallback when a key has no text, so "<missing>" works as the marker
    // for a gap. EXPECT lets the loop go on and list all gaps in one run.
    for (const auto& language : catalogue.languages) {
        for (const char* key : keys) {
            EXPECT_NE(catalogue.Text(language.id, key, "<missing>"), "<missing>")
                << key << " in " << language.code;
        }
    }
    EXPECT_EQ(catalogue.Text(1, "SERIENAVN_LUNDE", ""), "Lunde");
    EXPECT_EQ(catalogue.Text(2, "FINISH_OAK_LACQUERED", ""), "Lacquered oak|Oak lac.");
}

// A copy of the seed data to break one file of.
class BrokenData {
public:
    // Each object copies the data into a temporary folder of its own, so the seed data is never
    // changed and one case cannot affect the next. The recursive option is needed for subfolders
    // such as texts, pricelists and scenes. The copy is deleted with the folder member.
    BrokenData() {
        std::filesystem::copy(BackendTesting::SeedDataFolder(), folder.Path() / "data",
                              std::filesystem::copy_options::recursive);
    }

    [[nodiscard]] std::filesystem::path Folder() const { return folder.Path() / "data"; }

    // The document is parsed completely before Write truncates the same file. The method can be
    // const because it changes files on disk and no member.
    void Edit(const std::string& file, const std::function<void(Json&)>& edit) const {
        std::ifstream in(Folder() / file);
        Json document = Json::parse(in);
        edit(document);
        Write(file, document.dump(2));
    }
    void Write(const std::string& file, const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before the loader reads it.
        std::ofstream(Folder() / file, std::ios::trunc) << text;
    }

private:
    BackendTesting::TemporaryFolder folder;
};

// One mistake and the complete error it must cause. The file is relative to the data folder, and
// the description is used only in failure messages.
struct BrokenCase {
    const char* what;
    const char* file;
    std::function<void(Json&)> edit;
    std::string expected;
};

// Paths in the errors count from zero, so the edit of the second dealer's name is reported as
// dealers[1].name.
TEST(CatalogueLoaderTest, EachDataErrorNamesTheFileAndTheJsonPath) {
    const BrokenCase cases[] = {
        {"a number for a text", "dealers.json", [](Json& j) { j["dealers"][1]["name"] = 5; },
         "dealers.json: dealers[1].name: expected a string, got an integer"},
        {"an unknown member", "countries.json", [](Json& j) { j["country"][0]["colour"] = "red"; },
         "countries.json: country[0].colour: unknown member"},
        {"an unknown finish", "range.json",
         [](Json& j) { j["products"][0]["materials"][1] = "99"; },
         "range.json: products[0].materials[1]: no finish with the id \"99\""},
        {"a name missing in one language", "range.json",
         [](Json& j) { j["items"][0]["names"].erase("en"); },
         "range.json: items[0].names: missing the text for language \"en\""},
        {"a price for no item", "pricelists/denmark.json",
         [](Json& j) { j["item"][0]["number"] = "9999-99"; },
         "pricelists/denmark.json: item[0].number: no item with the number \"9999-99\" in "
         "range.json"},
        {"a date that is no day", "pricelists/denmark.json",
         [](Json& j) { j["date"] = "2026-02-30"; },
         "pricelists/denmark.json: date: expected a day as YYYY-MM-DD, got \"2026-02-30\""},
        {"a text one language lacks", "texts/en.json",
         [](Json& j) {
             // The entry is looked up by key, so the case does not depend on its position in the
             // list. Removing it from the English texts only is noticed by comparison with the
             // Danish ones.
             Json& list = j["variables"];
             list.erase(std::find_if(list.begin(), list.end(),
                                     [](const Json& v) { return v["key"] == "EMAIL_DONE"; }));
         },
         "texts/en.json: variables: the key \"EMAIL_DONE\" is missing (texts/da.json has it)"},
        {"a missing picture", "dealers.json",
         [](Json& j) { j["dealers"][0]["logoUrl"] = "{server}images/logos/missing.png"; },
         "dealers.json: dealers[0].logoUrl: no picture \"images/logos/missing.png\" in the data "
         "folder"},
        {"no default dealer", "dealers.json", [](Json& j) { j["dealers"][0].erase("default"); },
         "dealers.json: dealers: no dealer is marked \"default\": true (it answers an empty "
         "identity)"},
        {"a country's unknown dealer", "countries.json",
         [](Json& j) { j["country"][1]["dealerMail"] = "nobody@example.org"; },
         "countries.json: country[1].dealerMail: no dealer with the identity "
         "\"nobody@example.org\" in dealers.json"},
        {"a broken gallery scene", "scenes/nordvik-hall.json",
         [](Json& j) { j["products"][1]["flipped"] = "yes"; },
         "scenes/nordvik-hall.json: products[1].flipped: expected true or false, got a string"},
    };
    // A new copy for each case keeps the mistakes apart. Comparing with a list of exactly one
    // error also proves that a mistake does not set off further messages.
    for (const BrokenCase& c : cases) {
        const BrokenData data;
        data.Edit(c.file, c.edit);
        const auto loaded = CatalogueLoader::Load(data.Folder());
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_EQ(loaded.errors, std::vector<std::string>{c.expected}) << c.what;
    }
}

TEST(CatalogueLoaderTest, ReportsEveryBrokenFileOfOneLoad) {
    const BrokenData data;
    // The JSON breaks off inside the array, so parsing fails. The other file is removed
    // altogether, which gives two different kinds of failure in one load.
    data.Write("languages.json", "{\"language\": [");
    std::filesystem::remove(data.Folder() / "retailer.json");
    const auto loaded = CatalogueLoader::Load(data.Folder());
    ASSERT_FALSE(loaded);
    const std::string message = loaded.Message();
    // One error per broken file, none for what depends on it.
    EXPECT_EQ(loaded.errors.size(), 2u) << message;
    // Only the start of the message is compared, because the remainder is the JSON library's own
    // wording.
    EXPECT_NE(message.find("languages.json: not valid JSON: parse error at line 1"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("retailer.json: cannot read the file (missing or not readable) in " +
                           data.Folder().string()),
              std::string::npos)
        << message;
}

}  // namespace
