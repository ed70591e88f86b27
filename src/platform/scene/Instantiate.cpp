// World::Instantiate: deep copies of templates and scene objects.

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/reflect/FieldCopy.h"
#include "platform/scene/World.h"

namespace Engine {
namespace {

// Filled by CopyTree and read by InstantiateTogether to point references between originals at
// their copies.
struct CopyContext {
    // Original and copy, sorted by original once the tree is copied: a product's tree holds a
    // few dozen objects, which a sorted list finds without a node per entry.
    std::vector<std::pair<Object*, Object*>> copies;
    // Components whose fields still have to be copied, in the order they were created.
    std::vector<std::pair<Component*, Component*>> components;
};

// First pass: builds objects and components but leaves component fields at their defaults, because
// a reference may lead to an object that has no copy yet. The scene object's own fields hold no
// references and are copied at once.
std::unique_ptr<SceneObject> CopyTree(SceneObject& source, CopyContext& context) {
    auto copy = std::make_unique<SceneObject>(source.name);
    CopyFields(source, *copy);
    context.copies.emplace_back(&source, copy.get());
    for (std::size_t i = 0; i < source.GetComponentCount(); ++i) {
        Component& original = source.GetComponentAt(i);
        const TypeInfo& type = original.GetType();
        if (type.IsAbstract()) {
            Log::Error(std::string("World::Instantiate(): component type ") + type.name +
                           " cannot be created; it is left out of the copy",
                       &original);
            // No pair is recorded, so references to this component keep pointing at the original.
            continue;
        }
        std::unique_ptr<Object> created = type.create();
        auto* component = static_cast<Component*>(created.release());
        copy->AddComponent(std::unique_ptr<Component>(component));
        context.copies.emplace_back(&original, component);
        context.components.emplace_back(&original, component);
    }
    for (std::size_t i = 0; i < source.GetChildCount(); ++i) {
        copy->AdoptChild(CopyTree(source.GetChild(i), context));
    }
    return copy;
}

}  // namespace

SceneObject& World::Instantiate(const SceneObject& source, SceneObject* parent) {
    return InstantiateTogether({&source}, parent);
}

// The first source's copy becomes the root, and the copies of the others are added as its
// children.
SceneObject& World::InstantiateTogether(const std::vector<const SceneObject*>& sources,
                                        SceneObject* parent) {
    CopyContext context;
    std::size_t entries = 0;
    for (const SceneObject* source : sources) {
        // One entry per object and one per component: a root with two components and a child with
        // one need 3 + 2 = 5.
        const_cast<SceneObject&>(*source).ForEachInTree(
            [&entries](SceneObject& node) { entries += 1 + node.GetComponentCount(); });
    }
    context.copies.reserve(entries);
    context.components.reserve(entries);
    std::unique_ptr<SceneObject> copy;
    for (const SceneObject* source : sources) {
        // Reading fields goes through the same visitor as writing them; the source is not
        // changed.
        std::unique_ptr<SceneObject> tree = CopyTree(const_cast<SceneObject&>(*source), context);
        if (copy) {
            copy->AdoptChild(std::move(tree));
        } else {
            copy = std::move(tree);
        }
    }
    if (!copy) {
        Log::Error("World::InstantiateTogether(): no source to copy; pass at least one");
        return CreateObject("empty", parent);
    }
    // The binary search in remap needs this order, so no pair may be added afterwards.
    std::sort(context.copies.begin(), context.copies.end());
    const auto remap = [&context](Object* target) -> Object* {
        const auto it = std::lower_bound(context.copies.begin(), context.copies.end(), target,
                                         [](const std::pair<Object*, Object*>& entry, Object* key) {
                                             return entry.first < key;
                                         });
        // A target outside the copied trees has no pair and stays as it is, so copies share it
        // with the originals.
        return it == context.copies.end() || it->first != target ? target : it->second;
    };
    // Second pass: all copies exist now, so references can be redirected whichever way they point.
    for (const auto& [from, to] : context.components) {
        CopyFields(*from, *to, remap);
    }
    // Joins the world last, once all fields and references are in place.
    return Adopt(std::move(copy), parent);
}

}  // namespace Engine
