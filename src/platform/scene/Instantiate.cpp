// World::Instantiate: deep copies of templates and scene objects.

#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/reflect/FieldCopy.h"
#include "platform/scene/World.h"

namespace Engine {
namespace {

struct CopyContext {
    std::unordered_map<Object*, Object*> copies;
    std::vector<std::pair<Component*, Component*>> components;
};

std::unique_ptr<SceneObject> CopyTree(SceneObject& source, CopyContext& context) {
    auto copy = std::make_unique<SceneObject>(source.name);
    CopyFields(source, *copy);
    context.copies[&source] = copy.get();
    for (std::size_t i = 0; i < source.GetComponentCount(); ++i) {
        Component& original = source.GetComponentAt(i);
        const TypeInfo& type = original.GetType();
        if (type.IsAbstract()) {
            Log::Error(std::string("World::Instantiate(): component type ") + type.name +
                           " cannot be created; it is left out of the copy",
                       &original);
            continue;
        }
        std::unique_ptr<Object> created = type.create();
        auto* component = static_cast<Component*>(created.release());
        copy->AddComponent(std::unique_ptr<Component>(component));
        context.copies[&original] = component;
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

SceneObject& World::InstantiateTogether(const std::vector<const SceneObject*>& sources,
                                        SceneObject* parent) {
    CopyContext context;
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
    const auto remap = [&context](Object* target) -> Object* {
        auto it = context.copies.find(target);
        return it == context.copies.end() ? target : it->second;
    };
    for (const auto& [from, to] : context.components) {
        CopyFields(*from, *to, remap);
    }
    return Adopt(std::move(copy), parent);
}

}  // namespace Engine
