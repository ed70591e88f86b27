// Writing loaded assets and templates back in the authored format, references as the same
// strings, so that a document survives a load and a write unchanged in meaning.

#include "platform/authored/detail/AssetStore.h"
#include "platform/json/JsonFieldWriter.h"
#include "platform/scene/Component.h"

namespace Engine::detail {
namespace {

// Builds JSON documents from stored assets and templates. WriteObjectTree recurses through a
// template's objects and uses WriteFields for the fields of each object and component. WriteFields
// and WriteInlineAsset call each other, because a field may hold an inline asset whose own fields
// hold more. The template passed along as within decides whether references can take the short
// "ref:" form.
Json WriteFields(const AssetStore& store, Object& object, const StoredTemplate* within);

void AppendMembers(Json& out, const Json& members) {
    for (const auto& [key, value] : members.items()) {
        out[key] = value;
    }
}

Json WriteInlineAsset(const AssetStore& store, const Object& asset, const StoredTemplate* within) {
    Json out = Json::object();
    out["$type"] = asset.GetType().name;
    // The writer only reads; the field declarations are shared with the readers.
    AppendMembers(out, WriteFields(store, const_cast<Object&>(asset), within));
    return out;
}

Json WriteFields(const AssetStore& store, Object& object, const StoredTemplate* within) {
    JsonWriteContext context;
    context.writeReference = [&store, within](const Object& target) -> Json {
        // Inline assets have no id to refer to, so they are written out in full at the place of
        // the reference.
        if (store.IsInlineAsset(target)) {
            return WriteInlineAsset(store, target, within);
        }
        const std::string text = AuthoredReferenceText(store, target, within);
        // A target that no text can name becomes a JSON null.
        return text.empty() ? Json() : Json(text);
    };
    StructAccess<Object> access(object);
    return WriteJsonObject(access, context);
}

Json WriteObjectTree(const AssetStore& store, SceneObject& object, const StoredTemplate& owner) {
    Json out = Json::object();
    if (&object == owner.root.get()) {
        out["$template"] = owner.name;
    }
    // Local ids have to be written as well, since "ref:@id" texts in the same document depend on
    // them.
    if (const std::string* id = owner.LocalIdOf(object)) {
        out["$id"] = *id;
    }
    AppendMembers(out, WriteFields(store, object, &owner));
    if (object.GetComponentCount() > 0) {
        Json components = Json::array();
        // Keeps the component order, because "#Type" references pick the first match when the
        // document is loaded again.
        for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
            Component& component = object.GetComponentAt(i);
            Json entry = Json::object();
            entry["$type"] = component.GetType().name;
            if (const std::string* id = owner.LocalIdOf(component)) {
                entry["$id"] = *id;
            }
            AppendMembers(entry, WriteFields(store, component, &owner));
            components.push_back(std::move(entry));
        }
        out["components"] = std::move(components);
    }
    if (object.GetChildCount() > 0) {
        Json children = Json::array();
        for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
            children.push_back(WriteObjectTree(store, object.GetChild(i), owner));
        }
        out["children"] = std::move(children);
    }
    return out;
}

}  // namespace

std::string WriteTemplateDocument(const AssetStore& store, const StoredTemplate& stored) {
    return DumpJson(WriteObjectTree(store, *stored.root, stored));
}

std::string WriteAssetDocument(const AssetStore& store, const StoredAsset& stored) {
    Json out = Json::object();
    out["$type"] = stored.asset->GetType().name;
    out["$id"] = stored.asset->id;
    // An asset belongs to no template, so references into templates are written as "template:"
    // texts, never as "ref:".
    AppendMembers(out, WriteFields(store, *stored.asset, nullptr));
    return DumpJson(out);
}

}  // namespace Engine::detail
