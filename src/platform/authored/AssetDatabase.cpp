/*
 * Loads authored JSON into a store of assets and templates, finds them again and writes them back
 * as text. LoadFolder() collects file texts and passes them to LoadSources(), which has them
 * parsed into the store and adds the errors to the store's running list. The store owns the
 * objects, while its maps hold positions or raw pointers for lookup by id, name or root object.
 * Pointers handed out by the find methods therefore stay owned by the database.
 */
#include "platform/authored/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/authored/detail/AssetStore.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"

namespace Engine {
namespace detail {

// Compares addresses one by one, so the cost grows with the template's size. The result points at
// the map's own key and is valid only while that entry exists.
const std::string* StoredTemplate::LocalIdOf(const Object& object) const {
    for (const auto& [id, local] : localIds) {
        if (local.object == &object) {
            return &id;
        }
    }
    return nullptr;
}

Asset* AssetStore::FindAsset(std::string_view id) const {
    const StoredAsset* stored = FindStoredAsset(id);
    return stored ? stored->asset.get() : nullptr;
}

// The map holds a position in `assets` and not a pointer, so it stays right when the container
// moves its elements while growing.
const StoredAsset* AssetStore::FindStoredAsset(std::string_view id) const {
    const auto it = assetsById.find(id);
    return it == assetsById.end() ? nullptr : &assets[it->second];
}

StoredTemplate* AssetStore::FindTemplate(std::string_view name) const {
    const auto it = templatesByName.find(name);
    return it == templatesByName.end() ? nullptr : it->second;
}

// Only root objects are keys, so a component is first swapped for its scene object, and then the
// parents are climbed to the top. An object that is neither a component nor a scene object leaves
// `node` null.
const StoredTemplate* AssetStore::TemplateHolding(const Object& object) const {
    const SceneObject* node = dynamic_cast<const SceneObject*>(&object);
    if (const auto* component = dynamic_cast<const Component*>(&object)) {
        node = &component->GetObject();
    }
    while (node && node->GetParent()) {
        node = node->GetParent();
    }
    const auto it = templatesByRoot.find(node);
    return it == templatesByRoot.end() ? nullptr : it->second;
}

// Compares identity, not content: an equal copy of an inline asset does not count.
bool AssetStore::IsInlineAsset(const Object& object) const {
    return std::any_of(inlineAssets.begin(), inlineAssets.end(),
                       [&object](const auto& asset) { return asset.get() == &object; });
}

void AssetStore::AddAsset(StoredAsset stored) {
    // The size before the push is the new element's position, so the first asset gets 0. A
    // repeated id points to the newer asset, while the older one stays in `assets` and in the
    // lists built from it.
    assetsById[stored.asset->id] = assets.size();
    assets.push_back(std::move(stored));
}

// Both maps are filled before the move, which leaves `stored` empty. Their raw pointers stay valid
// as `templates` grows, because only the owning pointers move. With a repeated name, the later
// template wins the lookup by name, and both can still be found by root.
void AssetStore::AddTemplate(std::unique_ptr<StoredTemplate> stored) {
    templatesByName[stored->name] = stored.get();
    templatesByRoot[stored->root.get()] = stored.get();
    templates.push_back(std::move(stored));
}

// Inline assets get no entry in `assetsById`, so FindAsset() and GetAssetIds() do not see them.
Asset& AssetStore::AddInlineAsset(std::unique_ptr<Asset> asset) {
    inlineAssets.push_back(std::move(asset));
    return *inlineAssets.back();
}

}  // namespace detail

AssetLoadOptions AssetLoadOptions::WithLayerNames(std::vector<std::string> names) {
    AssetLoadOptions options;
    // The function owns the names, so the options may outlive the caller's list. A layer's number
    // is its position: with {"Default", "UI"}, "UI" gives 1 and an unlisted name gives nothing.
    // For a repeated name the first position counts.
    options.layerNamed = [names = std::move(names)](std::string_view name) -> std::optional<int> {
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) {
            return std::nullopt;
        }
        return static_cast<int>(it - names.begin());
    };
    return options;
}

// Gives, for example, "loaded 3 assets and 1 templates from 2 files with 1 errors:" followed by
// each error on its own line.
std::string AssetLoadResult::ToString() const {
    std::string text = "loaded " + std::to_string(assetCount) + " assets and " +
                       std::to_string(templateCount) + " templates from " +
                       std::to_string(fileCount) + " files";
    if (!errors.empty()) {
        text += " with " + std::to_string(errors.size()) + " errors:";
        for (const std::string& error : errors) {
            text += "\n" + error;
        }
    }
    return text;
}

AssetDatabase::AssetDatabase() : store(std::make_unique<detail::AssetStore>()) {}

AssetDatabase::~AssetDatabase() = default;

AssetLoadResult AssetDatabase::LoadFolder(const std::string& folder,
                                          const AssetLoadOptions& options) {
    namespace fs = std::filesystem;
    std::error_code failure;
    if (!fs::is_directory(folder, failure)) {
        AssetLoadResult result;
        result.errors.push_back(folder + ": not a folder");
        store->errors.insert(store->errors.end(), result.errors.begin(), result.errors.end());
        return result;
    }
    std::vector<AssetSource> sources;
    std::vector<std::string> unreadable;
    // The error-code overloads keep a listing failure from throwing. It ends the loop, is reported
    // below, and the files gathered up to then are still loaded.
    for (fs::recursive_directory_iterator it(folder, failure), end; it != end && !failure;
         it.increment(failure)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") {
            continue;
        }
        // The name is relative to the folder with forward slashes, such as "ui/menu.json", so
        // messages read the same on every platform.
        const std::string name = fs::relative(it->path(), folder).generic_string();
        std::ifstream file(it->path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        // Tests whether the file could be opened. An empty file sets the fail bit on `text` and
        // not on `file`, so it goes on as an empty source.
        if (!file) {
            unreadable.push_back(name + ": the file cannot be read");
            continue;
        }
        sources.push_back({name, text.str()});
    }
    if (failure) {
        unreadable.push_back(folder + ": the folder cannot be listed: " + failure.message());
    }
    AssetLoadResult result = LoadSources(std::move(sources), options);
    result.errors.insert(result.errors.begin(), unreadable.begin(), unreadable.end());
    // LoadSources() has already stored its own errors, so only the unreadable files are added;
    // adding all of `result.errors` would store the others twice.
    store->errors.insert(store->errors.end(), unreadable.begin(), unreadable.end());
    return result;
}

AssetLoadResult AssetDatabase::LoadSources(std::vector<AssetSource> sources,
                                           const AssetLoadOptions& options) {
    AssetLoadResult result = detail::LoadAuthoredSources(*store, std::move(sources), options);
    store->errors.insert(store->errors.end(), result.errors.begin(), result.errors.end());
    return result;
}

Asset* AssetDatabase::FindAsset(std::string_view id) const {
    return store->FindAsset(id);
}

const SceneObject* AssetDatabase::FindTemplate(std::string_view name) const {
    const detail::StoredTemplate* stored = store->FindTemplate(name);
    return stored ? stored->root.get() : nullptr;
}

// Lists assets in the order they were added, including one whose id was later taken over by
// another.
std::vector<Asset*> AssetDatabase::AllAssets() const {
    std::vector<Asset*> all;
    for (const detail::StoredAsset& stored : store->assets) {
        all.push_back(stored.asset.get());
    }
    return all;
}

std::vector<std::string> AssetDatabase::GetAssetIds() const {
    std::vector<std::string> ids;
    for (const detail::StoredAsset& stored : store->assets) {
        ids.push_back(stored.asset->id);
    }
    return ids;
}

std::vector<std::string> AssetDatabase::GetTemplateNames() const {
    std::vector<std::string> names;
    for (const auto& stored : store->templates) {
        names.push_back(stored->name);
    }
    return names;
}

// The list keeps growing over successive loads; an AssetLoadResult holds the errors of a single
// load.
const std::vector<std::string>& AssetDatabase::GetErrors() const {
    return store->errors;
}

std::string AssetDatabase::GetReferenceText(const Object& target, const SceneObject* within) const {
    const detail::StoredTemplate* owner = within ? store->TemplateHolding(*within) : nullptr;
    // The owner counts only when `within` is the template's root itself. A child inside a template
    // is treated like no `within` at all.
    if (owner && owner->root.get() != within) {
        owner = nullptr;
    }
    return detail::AuthoredReferenceText(*store, target, owner);
}

// An unknown name is logged and gives an empty text, so callers should check for that before
// saving the result.
std::string AssetDatabase::WriteTemplate(std::string_view name) const {
    const detail::StoredTemplate* stored = store->FindTemplate(name);
    if (!stored) {
        Log::Error("AssetDatabase::WriteTemplate(): no template is named \"" + std::string(name) +
                   "\"; load it first");
        return {};
    }
    return detail::WriteTemplateDocument(*store, *stored);
}

// Looks up the whole stored entry and not just the asset, because the writer takes the entry. An
// unknown id is logged and gives an empty text.
std::string AssetDatabase::WriteAsset(std::string_view id) const {
    const detail::StoredAsset* stored = store->FindStoredAsset(id);
    if (!stored) {
        Log::Error("AssetDatabase::WriteAsset(): no asset has the id \"" + std::string(id) +
                   "\"; load it first");
        return {};
    }
    return detail::WriteAssetDocument(*store, *stored);
}

}  // namespace Engine
