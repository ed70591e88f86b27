#pragma once
// The storage behind AssetDatabase and the operations its loader and writer share. Only the
// authored folder's own .cpp files include this header.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/authored/AssetDatabase.h"
#include "platform/json/JsonRecord.h"
#include "platform/reflect/Asset.h"
#include "platform/scene/SceneObject.h"

namespace Engine::detail {

struct StoredAsset {
    std::unique_ptr<Asset> asset;
    std::string file;
    std::string path;
};

// An object or component named by "$id" inside a template.
struct LocalId {
    Object* object = nullptr;
    std::string path;
};

struct StoredTemplate {
    std::string name;
    std::string file;
    std::unique_ptr<SceneObject> root;
    std::map<std::string, LocalId, std::less<>> localIds;

    [[nodiscard]] const std::string* LocalIdOf(const Object& object) const;
};

class AssetStore {
public:
    [[nodiscard]] Asset* FindAsset(std::string_view id) const;
    [[nodiscard]] const StoredAsset* FindStoredAsset(std::string_view id) const;
    [[nodiscard]] StoredTemplate* FindTemplate(std::string_view name) const;
    // The template whose tree holds `object` (a scene object or a component), if any.
    [[nodiscard]] const StoredTemplate* TemplateHolding(const Object& object) const;
    [[nodiscard]] bool IsInlineAsset(const Object& object) const;

    void AddAsset(StoredAsset stored);
    void AddTemplate(std::unique_ptr<StoredTemplate> stored);
    Asset& AddInlineAsset(std::unique_ptr<Asset> asset);

    std::vector<StoredAsset> assets;
    std::vector<std::unique_ptr<StoredTemplate>> templates;
    std::vector<std::string> errors;

private:
    std::map<std::string, std::size_t, std::less<>> assetsById;
    std::map<std::string, StoredTemplate*, std::less<>> templatesByName;
    std::map<const SceneObject*, const StoredTemplate*> templatesByRoot;
    std::vector<std::unique_ptr<Asset>> inlineAssets;
};

// Loads the files in sorted order of their names, in two phases (every shell first, then the
// fields), so that references may point forwards and across files.
[[nodiscard]] AssetLoadResult LoadAuthoredSources(AssetStore& store,
                                                  std::vector<AssetSource> sources,
                                                  const AssetLoadOptions& options);

// "asset:ID", "template:NAME[#Type]", "ref:path[#Type]" and "ref:@id" (inside `within`).
[[nodiscard]] JsonReferenceTarget ResolveAuthoredReference(const AssetStore& store,
                                                           std::string_view text,
                                                           const RefType& type,
                                                           const StoredTemplate* within);
// The inverse of ResolveAuthoredReference; empty when no text resolves back to `target`.
[[nodiscard]] std::string AuthoredReferenceText(const AssetStore& store, const Object& target,
                                                const StoredTemplate* within);

[[nodiscard]] std::string WriteTemplateDocument(const AssetStore& store,
                                                const StoredTemplate& stored);
[[nodiscard]] std::string WriteAssetDocument(const AssetStore& store, const StoredAsset& stored);

}  // namespace Engine::detail
