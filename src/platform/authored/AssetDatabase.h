#pragma once
// The application's authored data: shared assets and object templates loaded from a folder of
// JSON files, validated on load and owned here. Templates are trees outside every world; the
// product instantiates them with World::Instantiate.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Asset;
class Object;
class SceneObject;

namespace detail {
class AssetStore;
}

struct AssetLoadOptions {
    // Turns a layer name ("layer": "Products") into its number; none for an unknown name.
    // Without it only layer numbers 0..31 are accepted.
    std::function<std::optional<int>(std::string_view name)> layerNamed;

    // Options whose layer names are `names`, by number (the project settings' layer table).
    [[nodiscard]] static AssetLoadOptions WithLayerNames(std::vector<std::string> names);
};

// One authored file given as text, for data that does not come from a folder.
struct AssetSource {
    std::string name;
    std::string text;
};

struct AssetLoadResult {
    std::size_t fileCount = 0;
    std::size_t assetCount = 0;
    std::size_t templateCount = 0;
    // "cabinet.json: children[2].components[0].allowedProducts: expected ..., got ...".
    std::vector<std::string> errors;

    explicit operator bool() const { return errors.empty(); }
    // A summary line, then the errors one a line.
    [[nodiscard]] std::string ToString() const;
};

class AssetDatabase {
public:
    AssetDatabase();
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // Every .json file under `folder`, recursively, in sorted order of the paths relative to it;
    // messages name files by those relative paths. References may point at anything loaded
    // before or in the same call, forwards and across files. Whatever is valid stays loaded;
    // fields with errors keep their defaults.
    AssetLoadResult LoadFolder(const std::string& folder, const AssetLoadOptions& options = {});
    // The same for files given as texts, in sorted order of their names.
    AssetLoadResult LoadSources(std::vector<AssetSource> sources,
                                const AssetLoadOptions& options = {});

    [[nodiscard]] Asset* FindAsset(std::string_view id) const;
    template <class T>
    [[nodiscard]] T* FindAsset(std::string_view id) const {
        return dynamic_cast<T*>(FindAsset(id));
    }
    [[nodiscard]] const SceneObject* FindTemplate(std::string_view name) const;

    // Assets with an id, of type T, in load order (inline assets are left out).
    template <class T = Asset>
    [[nodiscard]] std::vector<T*> GetAssets() const {
        std::vector<T*> found;
        for (Asset* asset : AllAssets()) {
            if (T* typed = dynamic_cast<T*>(asset)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    [[nodiscard]] std::vector<std::string> GetAssetIds() const;
    [[nodiscard]] std::vector<std::string> GetTemplateNames() const;
    // The errors of every load so far.
    [[nodiscard]] const std::vector<std::string>& GetErrors() const;

    // How authored data names `target` ("asset:finish/81", "template:shelf_80#Product", and
    // "ref:doors/left#Hinge" or "ref:@p1" inside the template whose root is `within`); empty
    // when no text names it (inline assets, objects of a world).
    [[nodiscard]] std::string GetReferenceText(const Object& target,
                                               const SceneObject* within = nullptr) const;
    // A template or asset as a JSON document in the authored format, every field present and
    // references written as above; empty (with a logged error) for an unknown name.
    [[nodiscard]] std::string WriteTemplate(std::string_view name) const;
    [[nodiscard]] std::string WriteAsset(std::string_view id) const;

private:
    [[nodiscard]] std::vector<Asset*> AllAssets() const;

    std::unique_ptr<detail::AssetStore> store;
};

}  // namespace Engine
