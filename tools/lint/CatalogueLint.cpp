/*
 * Loads the authored folders and the server's JSON data and turns mismatches between them into
 * findings with a file, a path, a kind and a message. ServerData reads the server side while Lint
 * is constructed; Run then loads the authored side and goes through the checks, which need the
 * lookup that Load sets up. Loaded objects tell what a product or finish is, and AuthoredIndex
 * tells where it is written. Both sides append to one findings vector that is sorted at the end,
 * so checks may report in their own order. Process-wide state is reset before and after a run.
 */
#include "CatalogueLint.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "AppWorld.h"
#include "AuthoredIndex.h"
#include "ItemNumberWalk.h"
#include "core/DraggableSnap.h"
#include "core/IResource.h"
#include "core/ResourceLookup.h"
#include "core/SnapPoint.h"
#include "furniture/KorvanMaterial.h"
#include "furniture/KorvanProduct.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/scene/ProcessState.h"
#include "pricing/Kolli.h"
#include "server/Dealer.h"

using namespace Furniture;
using namespace StandardConfigurator;
using Json = nlohmann::json;

namespace {

// The kinds a finding can have. kDangling is shared by range keys, set records and the loader's
// unknown references; kUnpriced covers a product without a number, a number outside the range and
// a number missing from a price list.
constexpr const char* kDangling = "dangling key";
constexpr const char* kNoPriceGroup = "no price group";
constexpr const char* kUnpriced = "unpriced item";
constexpr const char* kMissingText = "missing text";
constexpr const char* kNoPicture = "no menu picture";
constexpr const char* kUnaccepted = "unaccepted snap";
constexpr const char* kLoadError = "load error";

// The range's lists whose entries are named in every language, and the member that keys them.
const std::vector<std::pair<std::string, std::string>> kNamedRangeLists = {
    {"finishes", "nameKey"}, {"finishGroups", "key"}, {"categories", "key"}, {"kolli", "name"},
    {"products", "key"},     {"series", "key"},       {"items", "number"}};

// Calls nest to build deeper paths: Indexed("products", 0) + ".materials" passed in again with 1
// gives "products[0].materials[1]".
std::string Indexed(const std::string& list, std::size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

std::string Joined(const std::string& path, const std::string& member) {
    // The dot is written only between two non-empty parts: "[2]" and "priceGroup" give
    // "[2].priceGroup", while "" and "icon" give "icon".
    if (member.empty() || path.empty())
        return path + member;
    return path + "." + member;
}

// The seed data as the server reads it; a file that is missing or not JSON is a finding.
class ServerData {
public:
    // Reads in dependency order: the language codes decide which text files are opened. A file
    // that fails is reported by Read and then counts as an empty object, so the remaining files
    // are still read.
    ServerData(const std::string& folder, std::vector<LintFinding>& findings) : root(folder) {
        range = Read("range.json", findings);
        const Json languages = Read("languages.json", findings);
        for (const Json& language : languages.value("language", Json::array()))
            codes.push_back(language.value("code", ""));
        for (const std::string& code : codes)
            texts[code] = Read("texts/" + code + ".json", findings);
        std::error_code error;
        std::vector<std::filesystem::path> lists;
        // With the error code, a missing pricelists folder yields no entries instead of an
        // exception, and no country is then checked for prices.
        for (const auto& entry : std::filesystem::directory_iterator(root / "pricelists", error))
            lists.push_back(entry.path().filename());
        std::sort(lists.begin(), lists.end());
        for (const std::filesystem::path& name : lists) {
            const std::string file = "pricelists/" + name.generic_string();
            const Json list = Read(file, findings);
            // A list without an integer countryID belongs to no country and is skipped. The empty
            // object Read returns on failure ends up here too.
            if (!list.contains("countryID") || !list["countryID"].is_number_integer())
                continue;
            // Lists of the same country are merged: their numbers form one set, and the file named
            // in findings is the last in sorted order.
            PriceList& prices = priceLists[list["countryID"].get<int>()];
            prices.file = "server/" + file;
            for (const Json& item : list.value("item", Json::array()))
                prices.numbers.insert(item.value("number", ""));
        }
        // The allow file is optional, so its existence is tested first; Read would report a
        // missing file as a load error.
        if (std::filesystem::exists(root / kLintAllowFile)) {
            const Json allow = Read(kLintAllowFile, findings);
            for (const Json& entry : allow.value("unpriced", Json::array()))
                allowedUnpriced.emplace(entry.value("countryID", -1), entry.value("number", ""));
        }
    }

    // What one country sells at a price: the item numbers, and the file to name when a number is
    // not among them.
    struct PriceList {
        std::string file;
        std::set<std::string> numbers;
    };

    // The names a language knows: its texts and the range's entries worded in it.
    [[nodiscard]] std::set<std::string> KeysOf(const std::string& code) const {
        // The code must be one of codes, since texts.at throws for a language that was not read.
        std::set<std::string> keys;
        for (const Json& variable : texts.at(code).value("variables", Json::array()))
            keys.insert(variable.value("key", ""));
        for (const auto& [list, member] : kNamedRangeLists) {
            for (const Json& entry : range.value(list, Json::array())) {
                if (!entry.value("names", Json::object()).contains(code))
                    continue;
                const std::string key = entry.value(member, "");
                // CheckTexts looks a kolli up by its GetKey(), so the range's plain kolli name is
                // normalized and prefixed here; the other lists use their key as written.
                keys.insert(list == "kolli" ? "KOLLI_" + ResourceLookup::NormalizeKey(key) : key);
            }
        }
        return keys;
    }

    Json range;
    std::vector<std::string> codes;
    std::map<std::string, Json> texts;
    // Keyed by countryID, as are the pairs below, so CheckItemNumbers can test a country and
    // number against both.
    std::map<int, PriceList> priceLists;
    std::set<std::pair<int, std::string>> allowedUnpriced;

private:
    Json Read(const std::string& file, std::vector<LintFinding>& findings) const {
        // Failure gives an empty object, not a null value: callers go on with value() and
        // contains(), and value() throws on anything but an object.
        std::ifstream in(root / file);
        if (!in) {
            findings.push_back({"server/" + file, "", kLoadError, "cannot be read"});
            return Json::object();
        }
        Json parsed = Json::parse(in, nullptr, false);
        if (parsed.is_discarded()) {
            findings.push_back({"server/" + file, "", kLoadError, "is not valid JSON"});
            return Json::object();
        }
        return parsed;
    }

    std::filesystem::path root;
};

// "file: path: message" of the asset loader, split back into its parts.
LintFinding FromLoaderMessage(const std::string& role, const std::string& message) {
    // With role "catalogue", the message "finishes.json: [2].icon: unknown asset "x"" becomes file
    // "catalogue/finishes.json", path "[2].icon" and text "unknown asset "x"". Without a first ":
    // " the whole message is kept under the role alone.
    const std::size_t fileEnd = message.find(": ");
    if (fileEnd == std::string::npos)
        return {role, "", kLoadError, message};
    const std::string file = role + "/" + message.substr(0, fileEnd);
    std::string rest = message.substr(fileEnd + 2);
    std::string path;
    if (const std::size_t pathEnd = rest.find(": "); pathEnd != std::string::npos) {
        path = rest.substr(0, pathEnd);
        rest = rest.substr(pathEnd + 2);
    }
    // The loader's wording decides the kind: only a text starting with one of these two phrases is
    // a dangling key. If the loader words them differently, they turn into load errors here.
    const bool dangling =
        rest.rfind("unknown asset \"", 0) == 0 || rest.rfind("unknown template \"", 0) == 0;
    return {file, path, dangling ? kDangling : kLoadError, rest};
}

// Walks an authored document for texts with a key and a fallback.
void CollectTextKeys(const Json& node, const std::string& path,
                     std::vector<std::pair<std::string, std::string>>& found) {
    if (node.is_object()) {
        // An object counts as a text only with exactly these two members and a string key. The
        // walk stops there even when the key is empty; an empty key is just not collected.
        if (node.size() == 2 && node.contains("key") && node.contains("fallback") &&
            node["key"].is_string()) {
            if (!node["key"].get<std::string>().empty())
                found.emplace_back(node["key"].get<std::string>(), path);
            return;
        }
        for (auto it = node.begin(); it != node.end(); ++it) {
            // The value of $template is not searched; the other members are walked to any depth,
            // giving paths such as "components[2].label".
            if (it.key() != "$template")
                CollectTextKeys(it.value(), Joined(path, it.key()), found);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            CollectTextKeys(node[i], path + "[" + std::to_string(i) + "]", found);
    }
}

class Lint {
public:
    // ServerData reads its files right here, so its load errors are already in findings even if
    // Load later gives up.
    Lint(const LintFolders& folders, std::vector<LintFinding>& findings)
        : folders(folders), findings(findings), server(folders.server, findings) {}
    // The lookup holds a pointer to assets. The destructor's body runs before the members are
    // destroyed, so the lookup lets go while assets still exists.
    ~Lint() { ResourceLookup::Reset(); }
    // A copy's destructor would reset the lookup that the first object is still using.
    Lint(const Lint&) = delete;
    Lint& operator=(const Lint&) = delete;

    void Run() {
        // A folder that is no directory ends the run, because checks against half a catalogue
        // would report keys as dangling that are merely not loaded.
        if (!Load())
            return;
        CheckRangeKeys();
        CheckSetRecords();
        CheckPriceGroups();
        CheckItemNumbers();
        CheckTexts();
        CheckMenuPictures();
        CheckSnaps();
    }

private:
    bool Load() {
        // The types are registered before the first LoadFolder, which has to create objects from
        // the type names in the JSON.
        AppWorld::RegisterAllTypes();
        // The catalogue goes first, so a name or id found in both folders keeps its catalogue
        // place in the index.
        for (const auto& [folder, role] :
             {std::pair{folders.catalogue, "catalogue"}, std::pair{folders.room, "room"}}) {
            if (folder.empty())
                continue;
            if (!std::filesystem::is_directory(folder)) {
                findings.push_back({role, "", kLoadError, folder + " is not a folder"});
                return false;
            }
            index.Add(folder, role);
            // Loader errors do not stop the run: they become findings, and the checks work with
            // what did load.
            for (const std::string& message : assets.LoadFolder(folder).errors)
                findings.push_back(FromLoaderMessage(role, message));
        }
        // The lookup is set up once both folders are in assets. ProductKeyed depends on it, so no
        // check may run before this point.
        ResourceLookup::SetSources({&assets, nullptr});
        ResourceLookup::Initialize();
        dealer.data.emplace();
        dealer.Enable({});
        return true;
    }

    // Reports a fault at the place where an object is written. The member is relative to that
    // place; without a place, the finding names just "catalogue" and the member.
    void Add(const AuthoredIndex::Place* place, const std::string& member, const char* kind,
             const std::string& message) {
        if (place == nullptr)
            findings.push_back({"catalogue", member, kind, message});
        else
            findings.push_back({place->file, Joined(place->path, member), kind, message});
    }

    [[nodiscard]] std::string NameOf(const KorvanProduct& product) const {
        return product.GetObject().name;
    }

    // Gives null when the lookup finds no product for the key. The callers treat that as a
    // dangling key or skip the entry.
    [[nodiscard]] KorvanProduct* ProductKeyed(const std::string& key) const {
        KorvanProduct* product = nullptr;
        return ResourceLookup::TryGetReference(key, product) ? product : nullptr;
    }

    // Compares asset ids directly instead of asking the lookup, so a finish in the range must be
    // named by its exact id.
    [[nodiscard]] bool HasFinish(const std::string& id) const {
        for (const KorvanMaterial* finish : assets.GetAssets<KorvanMaterial>()) {
            if (finish->id == id)
                return true;
        }
        return false;
    }

    // Keys of the server's range that name no template or finish of the catalogue.
    void CheckRangeKeys() {
        // Products are resolved through the lookup and their finishes by id. The paths carry the
        // indices of the raw JSON, so the entry can be found in range.json.
        const Json& range = server.range;
        const Json products = range.value("products", Json::array());
        for (std::size_t i = 0; i < products.size(); ++i) {
            const std::string key = products[i].value("key", "");
            if (ProductKeyed(key) == nullptr)
                findings.push_back({"server/range.json", Indexed("products", i) + ".key", kDangling,
                                    "product \"" + key + "\" has no template"});
            const Json finishes = products[i].value("materials", Json::array());
            for (std::size_t f = 0; f < finishes.size(); ++f) {
                if (!HasFinish(finishes[f].get<std::string>()))
                    findings.push_back({"server/range.json",
                                        Indexed(Indexed("products", i) + ".materials", f),
                                        kDangling,
                                        "finish \"" + finishes[f].get<std::string>() +
                                            "\" is no finish of the catalogue"});
            }
        }
        // The menus repeat product keys, and each use is checked by itself: one unknown key in two
        // categories gives two findings, such as "series[0].categories[2].products[1]" for one of
        // them.
        const Json series = range.value("series", Json::array());
        for (std::size_t s = 0; s < series.size(); ++s) {
            const Json categories = series[s].value("categories", Json::array());
            for (std::size_t c = 0; c < categories.size(); ++c) {
                const Json keys = categories[c].value("products", Json::array());
                for (std::size_t k = 0; k < keys.size(); ++k) {
                    const std::string key = keys[k].get<std::string>();
                    if (ProductKeyed(key) == nullptr)
                        findings.push_back(
                            {"server/range.json",
                             Indexed(Indexed(Indexed("series", s) + ".categories", c) + ".products",
                                     k),
                             kDangling, "product \"" + key + "\" has no template"});
                }
            }
        }
    }

    // A prepared set's records name their products by key.
    void CheckSetRecords() {
        for (const std::string& name : assets.GetTemplateNames()) {
            // Names from GetTemplateNames are known to the database, hence no null test on the
            // template. A product that is no set has an empty spawnInstead and passes without a
            // finding.
            auto* set = assets.FindTemplate(name)->GetComponent<KorvanProduct>();
            if (set == nullptr)
                continue;
            const AuthoredIndex::Place* place = index.Template(name);
            const std::string component =
                place ? AuthoredIndex::ComponentPath(*place->document, "KorvanProduct") : "";
            for (std::size_t i = 0; i < set->spawnInstead.size(); ++i) {
                const std::string& key = set->spawnInstead[i].productKey;
                if (ProductKeyed(key) == nullptr)
                    Add(place, Indexed(component + ".spawnInstead", i) + ".productKey", kDangling,
                        "product \"" + key + "\" has no template");
            }
        }
    }

    // The price rules take groups 1 to 4; a finish outside them cannot be priced at all.
    void CheckPriceGroups() {
        for (const std::string& id : assets.GetAssetIds()) {
            if (assets.FindAsset<KorvanMaterial>(id) == nullptr)
                continue;
            const AuthoredIndex::Place* place = index.Asset(id);
            const Json* document = place ? place->document : nullptr;
            if (document == nullptr)
                continue;
            // The group is read from the raw JSON, where a missing member shows as null. Then the
            // finding points at the finish itself, otherwise at its priceGroup. 0, 5, 2.0 and "2"
            // are all reported; 1 to 4 as integers pass.
            const Json group = document->value("priceGroup", Json());
            if (!group.is_number_integer() || group.get<int>() < 1 || group.get<int>() > 4)
                Add(place, group.is_null() ? "" : "priceGroup", kNoPriceGroup,
                    "finish \"" + id + "\" has no price group 1 to 4");
        }
    }

    void CheckItemNumbers() {
        std::set<std::string> rangeItems;
        for (const Json& item : server.range.value("items", Json::array()))
            rangeItems.insert(item.value("number", ""));
        for (const auto& [number, sources] : WalkItemNumbers(assets)) {
            // Many products can yield the same number; it is reported once per fault, against the
            // first source. The walk leaves no number with an empty set, so there is a first one.
            const ItemNumberSource& who = *sources.begin();
            const AuthoredIndex::Place* place = index.Template(who.templateName);
            const std::string rule =
                place ? AuthoredIndex::ComponentPath(*place->document, "Varenr") : "";
            // "n/a" is the answer for having no number, so it is reported as such and not looked
            // for in the range or the price lists.
            if (number == "n/a") {
                Add(place, rule, kUnpriced, who.context + " gets no item number (\"n/a\")");
                continue;
            }
            // Tested apart from the prices: a number missing from the range and from two
            // countries' lists gives three findings. The allow file excuses a missing price, not a
            // missing range item.
            if (rangeItems.count(number) == 0)
                Add(place, rule, kUnpriced,
                    "item number " + number + " (" + who.context +
                        ") is not an item of server/range.json");
            for (const auto& [country, list] : server.priceLists) {
                // The exemption holds for one country and number, so the same number without a
                // price elsewhere is still reported.
                if (list.numbers.count(number) == 0 &&
                    server.allowedUnpriced.count({country, number}) == 0)
                    Add(place, rule, kUnpriced,
                        "item number " + number + " (" + who.context + ") has no price in " +
                            list.file + " (country " + std::to_string(country) + ")");
            }
        }
    }

    void CheckTexts() {
        std::vector<std::pair<std::string, std::string>> used;
        // The map's key is the text key, a newline and the path, so one text key used at two
        // different paths has an entry for each.
        std::map<std::string, std::string> usedIn;  // key -> file
        for (const auto& [file, document] : index.Files()) {
            // Only the catalogue's documents are searched for texts; those of the room are passed
            // over.
            if (file.rfind("catalogue/", 0) != 0)
                continue;
            std::vector<std::pair<std::string, std::string>> found;
            CollectTextKeys(document, "", found);
            for (const auto& [key, path] : found) {
                used.emplace_back(key, path);
                usedIn.emplace(key + "\n" + path, file);
            }
        }
        for (const Pricing::Kolli* kolli : assets.GetAssets<Pricing::Kolli>()) {
            // A kolli's key comes from GetKey(), not from a text object, so the walk above cannot
            // find it and it is added here with the place of its asset.
            if (const AuthoredIndex::Place* place = index.Asset(kolli->id)) {
                used.emplace_back(kolli->GetKey(), place->path);
                usedIn.emplace(kolli->GetKey() + "\n" + place->path, place->file);
            }
        }
        for (const std::string& code : server.codes) {
            // The set is built once per language, since KeysOf goes through all texts and range
            // entries.
            const std::set<std::string> known = server.KeysOf(code);
            for (const auto& [key, path] : used) {
                // "ignore" keeps an object out of the lookup; it is no text.
                if (key != IResource::kIgnoreKey && known.count(key) == 0)
                    findings.push_back({usedIn.at(key + "\n" + path), path, kMissingText,
                                        "\"" + key + "\" has no text in " + code});
            }
        }
        // The range's own entries, each worded in every language.
        for (const auto& [list, member] : kNamedRangeLists) {
            const Json entries = server.range.value(list, Json::array());
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const Json names = entries[i].value("names", Json::object());
                // KeysOf treats an entry as known in a language only if its names has that code;
                // here each gap is reported at the entry itself, used or not.
                for (const std::string& code : server.codes) {
                    if (!names.contains(code))
                        findings.push_back(
                            {"server/range.json", Indexed(list, i) + ".names", kMissingText,
                             "\"" + entries[i].value(member, "") + "\" has no wording in " + code});
                }
            }
        }
    }

    // What a series menu lists must have a picture to show.
    void CheckMenuPictures() {
        std::set<std::string> reported;
        for (const Json& series : server.range.value("series", Json::array())) {
            for (const Json& category : series.value("categories", Json::array())) {
                for (const Json& key : category.value("products", Json::array())) {
                    KorvanProduct* product = ProductKeyed(key.get<std::string>());
                    // The order matters: an unknown key is left to CheckRangeKeys, and only a
                    // product without a picture enters reported. A product in several menus is
                    // thus reported once, with the first series that lists it.
                    if (product == nullptr || product->icon.IsSet() ||
                        !reported.insert(NameOf(*product)).second)
                        continue;
                    const AuthoredIndex::Place* place = index.Template(NameOf(*product));
                    const std::string component =
                        place ? AuthoredIndex::ComponentPath(*place->document, "KorvanProduct")
                              : "";
                    Add(place, Joined(component, "icon"), kNoPicture,
                        "template " + NameOf(*product) + " is in the menu of series " +
                            series.value("key", "") + " but its icon names no atlas picture");
                }
            }
        }
    }

    // A product placed by snapping needs a point somewhere that takes it.
    void CheckSnaps() {
        // Filled from all templates before any product is judged, since the accepting point may be
        // in a template that comes later or in the room.
        std::set<const Product*> accepted;
        for (const std::string& name : assets.GetTemplateNames()) {
            // ForEachInTree is called on a non-const object, hence the cast; the callback only
            // reads. Points on child objects count as well as those on the root.
            const_cast<Engine::SceneObject*>(assets.FindTemplate(name))
                ->ForEachInTree([&](Engine::SceneObject& object) {
                    for (const SnapPoint* point : object.GetComponents<SnapPoint>()) {
                        for (const Engine::Ref<Product>& each : point->allowedProducts.Value())
                            accepted.insert(each.Get());
                    }
                });
        }
        for (const std::string& name : assets.GetTemplateNames()) {
            const Engine::SceneObject* root = assets.FindTemplate(name);
            auto* product = root->GetComponent<KorvanProduct>();
            // Products are compared by address, so an allowed reference must lead to the
            // template's own component. Products without a DraggableSnap on the root are not
            // placed by snapping and are passed over.
            if (product == nullptr || root->GetComponent<DraggableSnap>() == nullptr ||
                accepted.count(product) > 0)
                continue;
            const AuthoredIndex::Place* place = index.Template(name);
            // If no component type starts with this name, the member is empty and the finding
            // points at the template as a whole.
            Add(place,
                place ? AuthoredIndex::ComponentPath(*place->document, "KorvanDraggableSnap") : "",
                kUnaccepted, "no snap point of the catalogue or the room accepts " + name);
        }
    }

    // Both references belong to the caller of the constructor and must outlive this object.
    const LintFolders& folders;
    std::vector<LintFinding>& findings;
    ServerData server;
    AuthoredIndex index;
    Engine::AssetDatabase assets;
    // Declared after assets, so it is destroyed before them.
    Server::Dealer dealer;
};

}  // namespace

std::vector<LintFinding> LintCatalogue(const LintFolders& folders) {
    std::vector<LintFinding> findings;
    // Package rules and the lookup are process-wide: start from nothing and leave nothing.
    Engine::ProcessState::ResetAll();
    {
        // The inner block destroys lint, and with it the loaded assets, before the second reset.
        Lint lint(folders, findings);
        lint.Run();
    }
    Engine::ProcessState::ResetAll();
    // Sorting after the run mixes server, loader and check findings into one order that does not
    // depend on which was found first.
    std::sort(findings.begin(), findings.end());
    return findings;
}
