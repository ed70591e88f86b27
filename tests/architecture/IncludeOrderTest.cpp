// The layer order of docs/ARCHITECTURE.md, checked against every quoted #include of the
// repository's code: a folder includes only itself and the folders listed before it, and a
// detail/ header only from its own folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Root of the repository, passed in by the build as a macro. The document and the checked roots
// are looked up under it, and file names in messages are relative to it.
const fs::path sourceDir = KORVAN_SOURCE_DIR;

// The folders of the layer table, bottom first, and the roots whose code is checked.
struct LayerOrder {
    // The position in this list is the folder's rank: a folder may include those with a smaller
    // index.
    std::vector<std::string> folders;
    // backend builds on the engine layer alone.
    std::vector<std::string> backendMayInclude;
};

// Rows are taken only between the begin and end marks, so other tables in the document are not
// read as layers. A document that cannot be opened gives an empty list rather than an error; the
// callers have to notice that.
LayerOrder ReadLayerOrder(const fs::path& document) {
    std::ifstream in(document);
    LayerOrder order;
    bool inTable = false;
    // Matches a row that starts with a bar and a name in backticks, such as "| `platform/log` |".
    // Only lower-case letters and slashes are accepted, so a folder with a digit or an underscore
    // in its name would be skipped here and then reported as missing from the table.
    const std::regex row(R"(^\| `([a-z/]+)` \|)");
    for (std::string line; std::getline(in, line);) {
        if (line.find("<!-- layers:begin -->") != std::string::npos) {
            inTable = true;
        } else if (line.find("<!-- layers:end -->") != std::string::npos) {
            inTable = false;
        } else if (std::smatch m; inTable && std::regex_search(line, m, row)) {
            order.folders.push_back(m[1]);
        }
    }
    return order;
}

// The layer folder a repository path belongs to: "src/platform/render/gl/detail/GlApi.h" is
// in "platform/render/gl"; an include path is taken relative to src/ ("core/Product.h").
std::string FolderOf(std::string path, const std::vector<std::string>& folders) {
    if (path.rfind("src/", 0) == 0) {
        path = path.substr(4);
    }
    std::string best;
    for (const std::string& folder : folders) {
        // The added slash keeps "platform/codecs/X.h" from counting as part of "platform/codec".
        const bool inside = path.rfind(folder + "/", 0) == 0;
        // The longest match wins: "platform/log/Log.h" lies in both "platform" and "platform/log",
        // whatever their order in the table. With no match the result stays empty.
        if (inside && folder.size() > best.size()) {
            best = folder;
        }
    }
    return best;
}

// "platform/codec/detail/X.h" -> "platform/codec"; empty for a public header.
std::string DetailOwner(const std::string& include) {
    const std::size_t at = include.find("/detail/");
    return at == std::string::npos ? std::string() : include.substr(0, at);
}

struct Include {
    std::string file;
    int line = 0;
    std::string path;
};

// Scans the files as text, without preprocessing: an include inside an inactive #if still counts,
// while one behind // does not, because the pattern is tied to the start of the line. A root that
// does not exist makes the directory iterator throw, which fails the test.
std::vector<Include> QuotedIncludes(const fs::path& root) {
    std::vector<Include> found;
    // The pattern itself contains a closing bracket followed by a quote, which would end a plain
    // raw string early; hence the "re" delimiter.
    const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
            continue;
        }
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (std::smatch m; std::regex_search(line, m, quoted)) {
                found.push_back(
                    {fs::relative(entry.path(), sourceDir).generic_string(), number, m[1]});
            }
        }
    }
    return found;
}

// Every include that breaks the order, as "file:line: message".
std::vector<std::string> Violations(const std::vector<Include>& includes,
                                    const std::vector<std::string>& order) {
    // Each include goes through the checks in a fixed sequence: private headers, headers of
    // backend/, targets outside the table, then the rules for backend/ and app/, and last the
    // comparison of ranks.
    std::map<std::string, std::size_t> rank;
    for (std::size_t i = 0; i < order.size(); ++i) {
        rank[order[i]] = i;
    }
    std::vector<std::string> violations;
    for (const Include& include : includes) {
        const std::string where = include.file + ":" + std::to_string(include.line) + ": ";
        // Files of backend/ and app/ are told by their prefix, so these two roots need no row in
        // the layer table.
        const bool fromBackend = include.file.rfind("backend/", 0) == 0;
        const bool fromApp = include.file.rfind("app/", 0) == 0;
        const std::string from = fromBackend ? "backend"
                                 : fromApp   ? "app"
                                             : FolderOf(include.file, order);
        const std::string owner = DetailOwner(include.path);
        // This check does not end the round, so one include can give two messages: with the order
        // used in the last test, platform/log including "platform/codec/detail/Stb.h" is both
        // private and upward. It also comes before the exemption of app/, which therefore may not
        // use private headers.
        if (!owner.empty()) {
            const std::string ownerFolder =
                owner == "backend" ? "backend" : FolderOf(include.path, order);
            if (from != ownerFolder) {
                violations.push_back(where + "\"" + include.path + "\" is private to " +
                                     ownerFolder + "/");
            }
        }
        if (include.path.rfind("backend/", 0) == 0) {
            if (!fromBackend) {
                violations.push_back(where + "only backend/ includes \"" + include.path + "\"");
            }
            continue;
        }
        const std::string to = FolderOf(include.path, order);
        if (to.empty()) {
            continue;  // a header beside the includer, or a generated one
        }
        if (fromBackend) {
            // Accepts "platform" and the folders under it; the order among them is not checked for
            // files of backend/.
            if (to.rfind("platform", 0) != 0) {
                violations.push_back(where + "backend/ builds on the engine layer only, not on " +
                                     to + "/ (\"" + include.path + "\")");
            }
            continue;
        }
        if (fromApp) {
            continue;  // the application sits on top of every folder
        }
        // `from` is empty when a file under src/ lies in no listed folder. In the comparison after
        // it equal ranks pass, which lets a folder include its own headers.
        if (from.empty() || rank.count(from) == 0) {
            violations.push_back(where + "the folder is missing from the layer table");
        } else if (rank[to] > rank[from]) {
            violations.push_back(where + from + "/ includes \"" + include.path + "\" of " + to +
                                 "/, which is above it in the layer order");
        }
    }
    return violations;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines) {
        out << line << '\n';
    }
    return out.str();
}

TEST(IncludeOrderTest, TheArchitectureDocumentListsEveryFolderOfSrcOnce) {
    const LayerOrder order = ReadLayerOrder(sourceDir / "docs/ARCHITECTURE.md");
    // Stops here, since with an empty table every folder with sources would be reported as missing
    // and hide the real cause.
    ASSERT_FALSE(order.folders.empty()) << "no layer table in docs/ARCHITECTURE.md";
    std::vector<std::string> missing;
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir / "src")) {
        // A folder's detail/ and web/ (its browser backends) belong to the folder.
        if (!entry.is_directory() || entry.path().filename() == "detail" ||
            entry.path().filename() == "web") {
            continue;
        }
        const std::string folder = fs::relative(entry.path(), sourceDir / "src").generic_string();
        // Only files directly in the folder count, so one that holds nothing but subfolders needs
        // no row.
        const bool hasSources =
            std::any_of(fs::directory_iterator(entry.path()), fs::directory_iterator(),
                        [](const fs::directory_entry& e) {
                            return e.path().extension() == ".cpp" || e.path().extension() == ".h";
                        });
        // A count of 0 is a folder left out, a count of 2 one listed twice; both are reported.
        if (hasSources && std::count(order.folders.begin(), order.folders.end(), folder) != 1) {
            missing.push_back(folder);
        }
    }
    EXPECT_TRUE(missing.empty()) << "folders not listed exactly once:\n" << Joined(missing);
}

TEST(IncludeOrderTest, EveryIncludeGoesDownTheLayerOrder) {
    const LayerOrder order = ReadLayerOrder(sourceDir / "docs/ARCHITECTURE.md");
    std::vector<Include> includes;
    for (const char* root : {"src", "app", "backend"}) {
        const std::vector<Include> found = QuotedIncludes(sourceDir / root);
        includes.insert(includes.end(), found.begin(), found.end());
    }
    // With hardly any includes found there would be no violations either, and the test would pass
    // without having checked anything.
    ASSERT_GT(includes.size(), 100u);
    const std::vector<std::string> violations = Violations(includes, order.folders);
    EXPECT_TRUE(violations.empty()) << Joined(violations);
}

TEST(IncludeOrderTest, TheCheckNamesUpwardAndPrivateIncludes) {
    const std::vector<std::string> order = {"platform/log", "platform/codec", "platform", "core",
                                            "furniture"};
    // Five of the eight entries break a rule. Those numbered 3, 7 and 9 must stay silent: core
    // (rank 3) may include platform/log (rank 0), and platform/codec and backend may each use
    // their own detail/ header.
    const std::vector<Include> includes = {
        {"src/core/Product.cpp", 3, "platform/log/Log.h"},
        {"src/core/Product.cpp", 4, "furniture/KorvanProduct.h"},
        {"src/platform/log/Log.cpp", 5, "platform/codec/Base64.h"},
        {"src/furniture/A.cpp", 6, "platform/codec/detail/Stb.h"},
        {"src/platform/codec/Image.cpp", 7, "platform/codec/detail/Stb.h"},
        {"backend/Main.cpp", 8, "core/Product.h"},
        {"backend/Reply.cpp", 9, "backend/detail/ReplyJson.h"},
        {"src/core/X.cpp", 10, "backend/Reply.h"},
    };
    // The whole text is compared, so a change to the wording or to the sequence of the checks has
    // to be made here as well.
    EXPECT_EQ(Joined(Violations(includes, order)),
              "src/core/Product.cpp:4: core/ includes \"furniture/KorvanProduct.h\" of "
              "furniture/, which is above it in the layer order\n"
              "src/platform/log/Log.cpp:5: platform/log/ includes \"platform/codec/Base64.h\" of "
              "platform/codec/, which is above it in the layer order\n"
              "src/furniture/A.cpp:6: \"platform/codec/detail/Stb.h\" is private to "
              "platform/codec/\n"
              "backend/Main.cpp:8: backend/ builds on the engine layer only, not on core/ "
              "(\"core/Product.h\")\n"
              "src/core/X.cpp:10: only backend/ includes \"backend/Reply.h\"\n");
}

}  // namespace
