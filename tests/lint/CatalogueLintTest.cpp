// korvan-lint on the demo data (clean) and on a small catalogue written with one fault of each
// kind, each reported once with its file and JSON path.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CatalogueLint.h"
#include "LintCommandLine.h"

namespace {

// Puts each line on its own indented row, starting with the newline so that the list begins below
// GoogleTest's own failure message. An empty list gives an empty string.
std::string Listed(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// Keeps the findings in the order the lint returned them. The tests compare whole vectors, so that
// order is part of what they check.
std::vector<std::string> Lines(const std::vector<LintFinding>& findings) {
    std::vector<std::string> lines;
    for (const LintFinding& finding : findings)
        lines.push_back(finding.ToString());
    return lines;
}

// The macro is wrapped in a std::string first so that + joins text; two string literals cannot be
// added.
std::string DemoRoom() {
    return std::string(KORVAN_SOURCE_DIR) + "/assets/room";
}

TEST(CatalogueLintTest, TheDemoDataIsClean) {
    const std::vector<std::string> lines =
        Lines(LintCatalogue({KORVAN_CATALOGUE_DIR, DemoRoom(), KORVAN_SERVER_DATA_DIR}));
    EXPECT_TRUE(lines.empty()) << Listed(lines);
}

// A catalogue of a cabinet taking shelves, a shelf and a hook, with the server's data for them;
// each file as its text so a test can break one.
class BrokenCatalogue : public ::testing::Test {
protected:
    // The folder name joins GoogleTest's seed and the running test's name, so tests of this
    // fixture don't share files. The seed is 0 unless shuffling is on, so repeated runs usually
    // meet the same name; removing the folder first keeps leftovers of an aborted run out of the
    // lint's input.
    BrokenCatalogue() {
        root = std::filesystem::temp_directory_path() /
               ("korvan-lint-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    ~BrokenCatalogue() override { std::filesystem::remove_all(root); }
    // A copy would hold the same root, and whichever was destroyed first would delete the folder
    // under the other.
    BrokenCatalogue(const BrokenCatalogue&) = delete;
    BrokenCatalogue& operator=(const BrokenCatalogue&) = delete;

    // Replaces the file if it exists, which is how a test breaks one file of the clean set.
    // Missing parent folders are created first, because an ofstream cannot open a file in a folder
    // that isn't there. The stream is a temporary, so the text is flushed and the file closed when
    // the statement ends, before any Lint() reads it.
    void Write(const std::string& file, const std::string& text) {
        const std::filesystem::path path = root / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // The fixture writes no room files, so the only snap point in its data is the one in
    // cabinet.json.
    std::vector<std::string> Lint() {
        return Lines(
            LintCatalogue({(root / "catalogue").string(), "", (root / "server").string()}));
    }

    // `name` serves as template name, text key and fallback alike. The order of the components is
    // fixed, since the expected JSON paths count on it: 0 is the product, 1 the drag component, 2
    // the item number. `icon` is a whole JSON member with its trailing comma, or empty to leave
    // the picture out; `children` is the text of a JSON array.
    static std::string Product(const std::string& name, const std::string& icon,
                               const std::string& drag, const std::string& number,
                               const std::string& children = "[]") {
        // Each raw string ends at )" so the quote just before that is a JSON quote left open, and
        // the next piece closes it: "shelf" gives "$template": "shelf".
        return R"({ "$template": ")" + name + R"(", "components": [
            { "$type": "KorvanProduct", "key": { "key": ")" +
               name + R"(", "fallback": ")" + name + R"(" }, )" + icon +
               R"( "hMaterials": ["asset:finish/10"] },
            { "$type": ")" +
               drag + R"(" },
            { "$type": "VarenrFixed", "varenr": ")" +
               number + R"(" } ],
          "children": )" +
               children + "}";
    }

    // The trailing comma belongs to the member, so Product() still writes valid JSON when it is
    // given an empty icon.
    static std::string Icon(const std::string& sprite) {
        return R"("icon": { "atlas": "asset:atlas/products", "spriteName": ")" + sprite + R"(" },)";
    }

    // `member` is the field that identifies the entry: Named("number", "1280-10") gives an item,
    // Named("key", "shelf") a product. Both languages get a wording.
    static std::string Named(const std::string& member, const std::string& key) {
        return R"({ ")" + member + R"(": ")" + key + R"(", "names": { "da": "x", "en": "x" } })";
    }

    // The files refer to each other by id, key and item number, so a change to one usually needs
    // its counterpart changed too. Tests call this first and then overwrite single files.
    void WriteCleanData() {
        Write("catalogue/finishes.json", R"([
            { "$type": "KorvanMaterial", "$id": "finish/10", "id": "10", "priceGroup": 1,
              "displayName": { "key": "FINISH_WHITE", "fallback": "White" } },
            { "$type": "KorvanMaterial", "$id": "finish/20", "id": "20", "priceGroup": 2,
              "displayName": { "key": "FINISH_BRASS", "fallback": "Brass" } } ])");
        Write("catalogue/atlases.json", R"({ "$type": "Atlas", "$id": "atlas/products" })");
        // The list the cabinet's snap point refers to. Both snapping products must be on it, or
        // they would have no point to go on.
        Write("catalogue/lists.json", R"([ { "$type": "ProductArrayVariable",
            "$id": "list/shelves", "value": ["template:shelf", "template:hook"] } ])");
        Write("catalogue/cabinet.json",
              Product("cabinet", Icon("cabinet"), "KorvanDraggableSurfaceObject", "1280-10",
                      R"([ { "name": "shelf_1", "components": [ { "$type": "KorvanSnapPoint",
                      "id": 1, "allowedProducts": { "useConstant": false,
                      "variable": "asset:list/shelves" } } ] } ])"));
        Write("catalogue/shelf.json",
              Product("shelf", Icon("shelf"), "KorvanDraggableSnap", "1281-10"));
        // The hook is in no series and not among the range's products, so its name comes from the
        // text files below, unlike those of the cabinet and the shelf.
        Write("catalogue/hook.json",
              Product("hook", Icon("hook"), "KorvanDraggableSnap", "1299-00"));

        Write("server/languages.json", R"({ "language": [
            { "name": "Dansk", "ID": 1, "code": "da" }, { "name": "English", "ID": 2, "code": "en" } ] })");
        // The codes match those in languages.json and the members of each "names" object. The loop
        // variable is a std::string so that + can build the path.
        for (const std::string code : {"da", "en"})
            Write("server/texts/" + code + ".json",
                  R"({ "language": ")" + code +
                      R"(", "variables": [ { "key": "hook", "value": "x" } ] })");
        Write(
            "server/range.json",
            R"({ "finishes": [ { "id": "10", "nameKey": "FINISH_WHITE", "names": { "da": "x", "en": "x" } },
                                { "id": "20", "nameKey": "FINISH_BRASS", "names": { "da": "x", "en": "x" } } ],
                  "finishGroups": [], "categories": [)" +
                Named("key", "CAT_ALL") + R"(], "kolli": [],
                  "products": [)" +
                Named("key", "cabinet") + "," + Named("key", "shelf") + R"(],
                  "series": [ { "serieID": 1, "key": "SERIES_ONE", "names": { "da": "x", "en": "x" },
                                "categories": [ { "key": "CAT_ALL", "products": ["cabinet", "shelf"] } ] } ],
                  "items": [)" +
                Named("number", "1280-10") + "," + Named("number", "1281-10") + "," +
                Named("number", "1299-00") + "] }");
        // One price for each item number used by the three templates, shared by both countries so
        // that a test can leave a gap in just one of them.
        const std::string allPrices = R"([ { "number": "1280-10", "price": 1 },
            { "number": "1281-10", "price": 1 }, { "number": "1299-00", "price": 1 } ])";
        Write("server/pricelists/one.json",
              R"({ "countryID": 1, "currency": "DKK", "item": )" + allPrices + "}");
        Write("server/pricelists/two.json",
              R"({ "countryID": 2, "currency": "GBP", "item": )" + allPrices + "}");
    }

    std::filesystem::path root;
};

// The baseline for the other tests: if the untouched data had findings, theirs could not be put
// down to the fault they add.
TEST_F(BrokenCatalogue, WrittenWholeItIsClean) {
    WriteCleanData();
    const std::vector<std::string> lines = Lint();
    EXPECT_TRUE(lines.empty()) << Listed(lines);
}

TEST_F(BrokenCatalogue, EachFaultIsReportedOnceWithItsFileAndPath) {
    WriteCleanData();
    // A misspelt template in a list, and a series naming a product nobody made.
    Write("catalogue/lists.json", R"([ { "$type": "ProductArrayVariable",
        "$id": "list/shelves", "value": ["template:shelf", "template:hook", "template:shelff"] } ])");
    // A finish whose price group was left out.
    Write("catalogue/finishes.json", R"([
        { "$type": "KorvanMaterial", "$id": "finish/10", "id": "10", "priceGroup": 1,
          "displayName": { "key": "FINISH_WHITE", "fallback": "White" } },
        { "$type": "KorvanMaterial", "$id": "finish/20", "id": "20",
          "displayName": { "key": "FINISH_BRASS", "fallback": "Brass" } } ])");
    // The shelf in the menu without a picture; the hook on no point's list.
    Write("catalogue/shelf.json", Product("shelf", "", "KorvanDraggableSnap", "1281-10"));
    // This replaces the list written above, so the hook is gone and the misspelt name moves from
    // index 2 to index 1, hence [0].value[1] below.
    Write("catalogue/lists.json", R"([ { "$type": "ProductArrayVariable",
        "$id": "list/shelves", "value": ["template:shelf", "template:shelff"] } ])");
    // The hook's name forgotten in Danish; its number unpriced in country 2.
    Write("server/texts/da.json", R"({ "language": "da", "variables": [] })");
    // Leaves out 1299-00, the hook's number. Country 1 still has it, so a single price list is
    // reported.
    Write("server/pricelists/two.json", R"({ "countryID": 2, "currency": "GBP", "item": [
        { "number": "1280-10", "price": 1 }, { "number": "1281-10", "price": 1 } ] })");

    // Ordered by file, then by path within the file. The hook appears three times, for three
    // separate faults: its text, its snap point and its price.
    const std::vector<std::string> expected = {
        "catalogue/finishes.json: [1]: no price group: finish \"finish/20\" has no price group 1 "
        "to 4",
        "catalogue/hook.json: components[0].key: missing text: \"hook\" has no text in da",
        "catalogue/hook.json: components[1]: unaccepted snap: no snap point of the catalogue or "
        "the room accepts hook",
        "catalogue/hook.json: components[2]: unpriced item: item number 1299-00 (hook in finish "
        "10) has no price in server/pricelists/two.json (country 2)",
        "catalogue/lists.json: [0].value[1]: dangling key: unknown template \"shelff\"",
        "catalogue/shelf.json: components[0].icon: no menu picture: template shelf is in the menu "
        "of series SERIES_ONE but its icon names no atlas picture",
    };
    const std::vector<std::string> lines = Lint();
    // Comparing whole vectors makes an extra, repeated, missing or reordered finding fail the
    // test.
    EXPECT_EQ(lines, expected) << Listed(lines);
}

TEST_F(BrokenCatalogue, TheServerDataNamesOnlyWhatTheCatalogueHas) {
    WriteCleanData();
    // Four gaps: finish 20 has no English name, the chair has no template, its second material
    // "30" is no finish, and the series lists a stool. They give five findings, since the missing
    // name is reported in two files.
    Write(
        "server/range.json",
        R"({ "finishes": [ { "id": "10", "nameKey": "FINISH_WHITE", "names": { "da": "x", "en": "x" } },
                            { "id": "20", "nameKey": "FINISH_BRASS", "names": { "da": "x" } } ],
              "finishGroups": [], "categories": [)" +
            Named("key", "CAT_ALL") + R"(], "kolli": [],
              "products": [)" +
            Named("key", "cabinet") + "," + Named("key", "shelf") + R"(,
                           { "key": "chair", "materials": ["10", "30"], "names": { "da": "x", "en": "x" } } ],
              "series": [ { "serieID": 1, "key": "SERIES_ONE", "names": { "da": "x", "en": "x" },
                            "categories": [ { "key": "CAT_ALL", "products": ["cabinet", "shelf", "stool"] } ] } ],
              "items": [)" +
            Named("number", "1280-10") + "," + Named("number", "1281-10") + "," +
            Named("number", "1299-00") + "] }");
    // The range is where the catalogue's finish names come from, so both ends are told.
    const std::vector<std::string> expected = {
        "catalogue/finishes.json: [1].displayName: missing text: \"FINISH_BRASS\" has no text in "
        "en",
        "server/range.json: finishes[1].names: missing text: \"FINISH_BRASS\" has no wording in en",
        "server/range.json: products[2].key: dangling key: product \"chair\" has no template",
        "server/range.json: products[2].materials[1]: dangling key: finish \"30\" is no finish of "
        "the catalogue",
        "server/range.json: series[0].categories[0].products[2]: dangling key: product \"stool\" "
        "has no template",
    };
    const std::vector<std::string> lines = Lint();
    EXPECT_EQ(lines, expected) << Listed(lines);
}

TEST_F(BrokenCatalogue, AnUnpricedItemTheServerListsAsDeliberateIsAllowed) {
    WriteCleanData();
    // The same gap that the test of all faults expects to be reported as an unpriced item.
    Write("server/pricelists/two.json", R"({ "countryID": 2, "currency": "GBP", "item": [
        { "number": "1280-10", "price": 1 }, { "number": "1281-10", "price": 1 } ] })");
    // An exception names both country and number, so it covers this one pair.
    Write("server/lint.json", R"({ "unpriced": [ { "countryID": 2, "number": "1299-00" } ] })");
    const std::vector<std::string> lines = Lint();
    EXPECT_TRUE(lines.empty()) << Listed(lines);
}

// The exit code is the verdict: clean, errors, or a command line it cannot run.
TEST_F(BrokenCatalogue, TheCommandsExitCodeSaysCleanErrorsOrBadCommandLine) {
    WriteCleanData();
    const std::string catalogue = (root / "catalogue").string();
    const std::string server = (root / "server").string();
    struct Case {
        std::vector<std::string> arguments;
        // Whether to take the shelf's picture away before the run.
        bool broken;
        int code;
        // The start of the error output, not necessarily all of it.
        std::string err;
    };
    // The order matters: the cases share one folder and nothing restores the shelf, so the clean
    // run must come before the broken one. The later cases expect to be turned down for their
    // arguments, whatever the data holds.
    const std::vector<Case> cases = {
        {{"--catalogue", catalogue, "--server", server},
         false,
         kLintClean,
         "korvan-lint: no errors\n"},
        {{"--catalogue", catalogue, "--server", server},
         true,
         kLintFoundErrors,
         "korvan-lint: 1 error\n"},
        {{"--catalogue", catalogue},
         false,
         kLintBadCommandLine,
         "korvan-lint: --catalogue and --server are needed\n"},
        {{"--catalogue", catalogue, "--server"},
         false,
         kLintBadCommandLine,
         "korvan-lint: --server needs a folder\n"},
        {{"--fix"}, false, kLintBadCommandLine, "korvan-lint: unknown option \"--fix\"\n"},
    };
    for (const Case& each : cases) {
        if (each.broken)
            Write("catalogue/shelf.json", Product("shelf", "", "KorvanDraggableSnap", "1281-10"));
        // New streams for each case, so that no output carries over to the next comparison.
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunLint(each.arguments, out, err), each.code) << err.str();
        // Compares only as many characters as the expected text has, so more may follow it.
        // Shorter output simply compares unequal.
        EXPECT_EQ(err.str().substr(0, each.err.size()), each.err);
        // Standard output must hold text exactly when errors were found; the clean verdict and the
        // complaints about the command line go to the error stream alone.
        EXPECT_EQ(out.str().empty(), each.code != kLintFoundErrors) << out.str();
    }
}

}  // namespace
