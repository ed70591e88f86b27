// The reference strings of authored data: "asset:ID", "template:NAME", "template:NAME#Type",
// and inside a template "ref:path/of/names", "ref:path#Type" and "ref:@localId".

#include <functional>

#include "platform/authored/detail/AssetStore.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace Engine::detail {
namespace {

// Converts between reference strings and the objects they name. ResolveAuthoredReference chooses a
// form by its prefix and returns the object or an error message. AuthoredReferenceText goes the
// other way, checking with the same kind of search that a path or type leads to the target, and
// gives an empty string when no form fits. Both directions share FirstInTree and FirstOnObject, so
// a change in what these match or in which order affects reading and writing alike.
struct TypedText {
    std::string_view base;
    std::string_view typeName;
    bool hasType = false;
};

// Splits at the last '#': "shelf_80#Product" gives "shelf_80" and "Product", and "a#b#Product"
// gives "a#b" and "Product". The parts are views into text and must not outlive it. A trailing '#'
// still sets hasType, with an empty type name.
TypedText SplitType(std::string_view text) {
    const std::size_t hash = text.rfind('#');
    if (hash == std::string_view::npos) {
        return {text, {}, false};
    }
    return {text.substr(0, hash), text.substr(hash + 1), true};
}

JsonReferenceTarget Found(Object* object) {
    return {object, {}};
}

JsonReferenceTarget Failed(std::string error) {
    return {nullptr, std::move(error)};
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// This object's components, then its descendants' in tree order.
Component* FirstInTree(SceneObject& root, const std::function<bool(const Component&)>& wanted) {
    Component* found = nullptr;
    root.ForEachInTree([&](SceneObject& node) {
        // The walk goes on after a match; testing found makes the remaining visits do nothing, so
        // the first match is kept.
        for (std::size_t i = 0; !found && i < node.GetComponentCount(); ++i) {
            if (wanted(node.GetComponentAt(i))) {
                found = &node.GetComponentAt(i);
            }
        }
    });
    return found;
}

// Looks at this object alone, not at its children. A component of a derived type also matches, and
// the first in component order wins.
Component* FirstOnObject(const SceneObject& object, const TypeInfo& type) {
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        if (object.GetComponentAt(i).GetType().IsA(type)) {
            return &object.GetComponentAt(i);
        }
    }
    return nullptr;
}

// Null both for an unregistered name and for a type that is not a component; callers report the
// two alike.
const TypeInfo* ComponentType(std::string_view name) {
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    return type && type->IsA(TypeOf<Component>()) ? type : nullptr;
}

JsonReferenceTarget ResolveAsset(const AssetStore& store, std::string_view id) {
    if (Asset* asset = store.FindAsset(id)) {
        return Found(asset);
    }
    return Failed("unknown asset " + Quoted(id));
}

// With "#Type" this finds the first such component anywhere in the template's tree. Without it the
// field's own type decides: the root if the field accepts it, otherwise the first component the
// field accepts.
JsonReferenceTarget ResolveTemplate(const AssetStore& store, std::string_view text,
                                    const RefType& type) {
    const TypedText parts = SplitType(text);
    const StoredTemplate* stored = store.FindTemplate(parts.base);
    if (!stored) {
        return Failed("unknown template " + Quoted(parts.base));
    }
    SceneObject& root = *stored->root;
    if (parts.hasType) {
        const TypeInfo* wanted = ComponentType(parts.typeName);
        if (!wanted) {
            return Failed("unknown component type " + Quoted(parts.typeName));
        }
        Component* found =
            FirstInTree(root, [wanted](const Component& c) { return c.GetType().IsA(*wanted); });
        return found ? Found(found)
                     : Failed("template " + Quoted(parts.base) + " has no " +
                              std::string(parts.typeName) + " component");
    }
    if (type.accepts(&root)) {
        return Found(&root);
    }
    Component* found = FirstInTree(root, [&type](const Component& c) { return type.accepts(&c); });
    return found ? Found(found)
                 : Failed("template " + Quoted(parts.base) + " has no " + type.typeName +
                          " component");
}

JsonReferenceTarget ResolveLocal(std::string_view text, const StoredTemplate* within) {
    if (!within) {
        return Failed(
            "\"ref:\" references only work in a template's objects and components; use "
            "\"asset:ID\" or \"template:NAME\"");
    }
    // Handled before the split at '#', so the whole rest is the id: "ref:@a#b" looks up "a#b".
    if (!text.empty() && text.front() == '@') {
        const auto it = within->localIds.find(text.substr(1));
        if (it == within->localIds.end()) {
            return Failed("no \"$id\" " + Quoted(text.substr(1)) + " in template " +
                          Quoted(within->name));
        }
        return Found(it->second.object);
    }
    const TypedText parts = SplitType(text);
    // An empty path means the root, so "ref:" names the root object and "ref:#Hinge" a Hinge on
    // it.
    SceneObject* object = parts.base.empty() ? within->root.get() : within->root->Find(parts.base);
    const std::string where = parts.base.empty() ? "the root of template " + Quoted(within->name)
                                                 : "object " + Quoted(parts.base) +
                                                       " of template " + Quoted(within->name);
    if (!object) {
        return Failed("no object " + Quoted(parts.base) + " in template " + Quoted(within->name));
    }
    if (!parts.hasType) {
        return Found(object);
    }
    const TypeInfo* wanted = ComponentType(parts.typeName);
    if (!wanted) {
        return Failed("unknown component type " + Quoted(parts.typeName));
    }
    // Searches only the named object, whereas "template:NAME#Type" searches the whole tree.
    if (Component* found = FirstOnObject(*object, *wanted)) {
        return Found(found);
    }
    return Failed(where + " has no " + std::string(parts.typeName) + " component");
}

// substr stops at the end of the text, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Names from the root down to `object`, joined by '/'; empty for the root.
std::string PathFromRoot(const SceneObject& object) {
    std::string path;
    for (const SceneObject* node = &object; node->GetParent(); node = node->GetParent()) {
        // Climbs from the object, putting each name in front: "left", then "doors/left". The loop
        // ends at the node without a parent, so the root's name is left out.
        path = node->name + (path.empty() ? "" : "/") + path;
    }
    return path;
}

// Prefers a path and falls back to the local id; empty if neither names the target.
std::string LocalText(const StoredTemplate& owner, const Object& target, const SceneObject& object,
                      const Component* component) {
    const std::string path = PathFromRoot(object);
    // Siblings may share a name, so the path is looked up again to see whether it leads back here.
    // If Find returns another object with the same path, only an id can name this one.
    const bool pathFinds = path.empty() || owner.root->Find(path) == &object;
    if (pathFinds && !component) {
        return "ref:" + path;
    }
    // The type name works only if this component is the first match: an earlier one of the same or
    // a derived type would be found in its place.
    if (pathFinds && FirstOnObject(object, component->GetType()) == component) {
        return "ref:" + path + "#" + component->GetType().name;
    }
    const std::string* id = owner.LocalIdOf(target);
    return id ? "ref:@" + *id : std::string();
}

}  // namespace

// The type matters only for the "template:" form, where it chooses between the root and a
// component. The numbers 6, 9 and 4 are the lengths of the prefixes and must change with them.
JsonReferenceTarget ResolveAuthoredReference(const AssetStore& store, std::string_view text,
                                             const RefType& type, const StoredTemplate* within) {
    if (StartsWith(text, "asset:")) {
        return ResolveAsset(store, text.substr(6));
    }
    if (StartsWith(text, "template:")) {
        return ResolveTemplate(store, text.substr(9), type);
    }
    if (StartsWith(text, "ref:")) {
        return ResolveLocal(text.substr(4), within);
    }
    return Failed("expected a reference \"asset:ID\", \"template:NAME\" or \"ref:PATH\", got " +
                  Quoted(text));
}

std::string AuthoredReferenceText(const AssetStore& store, const Object& target,
                                  const StoredTemplate* within) {
    if (const auto* asset = dynamic_cast<const Asset*>(&target)) {
        // The id must lead back to this very asset; an asset that merely carries an id is not
        // enough.
        const bool stored = !asset->id.empty() && store.FindAsset(asset->id) == asset;
        return stored ? "asset:" + asset->id : std::string();
    }
    const StoredTemplate* owner = store.TemplateHolding(target);
    if (!owner) {
        return {};
    }
    const auto* component = dynamic_cast<const Component*>(&target);
    // The cast relies on TemplateHolding returning an owner only for components and scene objects.
    const SceneObject& object =
        component ? component->GetObject() : static_cast<const SceneObject&>(target);
    // The owner is not null here, so a null within never matches and the "template:" forms below
    // are used.
    if (owner == within) {
        return LocalText(*owner, target, object, component);
    }
    if (!component) {
        return &object == owner->root.get() ? "template:" + owner->name : std::string();
    }
    const TypeInfo& type = component->GetType();
    // From outside, a component can be named only if it is the first of its type in the tree, the
    // one ResolveTemplate would pick.
    Component* first =
        FirstInTree(*owner->root, [&type](const Component& c) { return c.GetType().IsA(type); });
    return first == component ? "template:" + owner->name + "#" + type.name : std::string();
}

}  // namespace Engine::detail
