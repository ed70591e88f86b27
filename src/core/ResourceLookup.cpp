/*
 * Builds and serves a table from text keys to live objects. The first lookup through Find or
 * Entries calls Initialize, which goes through the objects of the sources twice, markers before
 * resources, and stores the result. Later lookups read that table, even after SetSources, until
 * Initialize runs again or Reset drops it. The sources therefore have to be set before the first
 * lookup, or an empty table is built and kept.
 */
#include "core/ResourceLookup.h"

#include <cctype>

#include "core/IResource.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/ProcessState.h"
#include "platform/scene/World.h"

namespace StandardConfigurator {

namespace {

// Back to the start of a run: the cache and sources.
const bool processStateRegistered = Engine::ProcessState::Register(&ResourceLookup::Reset);

}  // namespace

// No value means not built yet. A built table without entries still counts as built, so lookups do
// not build it again.
std::optional<ResourceLookup::Cache> ResourceLookup::cache;
ResourceLookup::Sources ResourceLookup::sources;

namespace {

// Every object the sources hold, in a fixed order: assets in load order, then each template's
// components in tree order, then the scene's components in creation order.
std::vector<Engine::Object*> ObjectsInMemory(const ResourceLookup::Sources& from) {
    // The order matters because the first object to claim a key keeps it: among markers, one in a
    // template wins over one in the scene.
    std::vector<Engine::Object*> objects;
    if (from.assets != nullptr) {
        for (Engine::Asset* asset : from.assets->GetAssets<Engine::Asset>())
            objects.push_back(asset);
        for (const std::string& name : from.assets->GetTemplateNames()) {
            const Engine::SceneObject* root = from.assets->FindTemplate(name);
            if (root == nullptr)
                continue;
            for (Engine::Component* component :
                 root->GetComponentsInChildren<Engine::Component>(true))
                objects.push_back(component);
        }
    }
    if (from.world != nullptr) {
        for (Engine::Component* component : from.world->FindAll<Engine::Component>(true))
            objects.push_back(component);
    }
    return objects;
}

}  // namespace

void ResourceLookup::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("key", key);
    visitor("reference", reference);
}

void ResourceLookup::SetSources(Sources newSources) {
    sources = newSources;
}

void ResourceLookup::Reset() {
    // The next lookup builds again, from no sources unless SetSources is called before it.
    cache.reset();
    sources = {};
}

std::string ResourceLookup::NormalizeKey(const std::string& text) {
    std::string normalized;
    for (const char c : text) {
        // The casts are needed because the character functions are undefined for negative values,
        // which a plain char can hold. " ab 1c" becomes "AB1C".
        if (std::isspace(static_cast<unsigned char>(c)) == 0)
            normalized.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return normalized;
}

std::string ResourceLookup::Describe(const Engine::Object& object) {
    // Stays empty for an object that is neither component nor asset, which leaves only the type in
    // parentheses.
    std::string name;
    if (const auto* component = dynamic_cast<const Engine::Component*>(&object))
        name = component->GetObject().name;
    else if (const auto* asset = dynamic_cast<const Engine::Asset*>(&object))
        name = asset->id;
    return name + " (" + object.GetType().name + ")";
}

void ResourceLookup::Initialize() {
    // Filled aside, so a table already in use stays whole until the new one replaces it.
    Cache registry;
    RegisterMarkers(registry);
    RegisterResources(registry);
    cache = std::move(registry);
}

void ResourceLookup::RegisterMarkers(Cache& registry) {
    for (Engine::Object* object : ObjectsInMemory(sources)) {
        auto* marker = dynamic_cast<ResourceLookup*>(object);
        if (marker == nullptr)
            continue;
        // Tested before the reference, so a second marker for a taken key is reported as a
        // duplicate even if it references nothing.
        if (registry.byKey.count(marker->key) != 0) {
            Engine::Log::Message("Resources already contains key " + marker->key, marker);
            continue;
        }
        // Such a marker does not take its key, which a later marker or resource can still claim.
        if (!marker->reference) {
            Engine::Log::Warning("ResourceLookup::Initialize(): the marker '" + marker->key +
                                     "' on " + marker->GetObject().name +
                                     " references nothing; set its reference",
                                 marker);
            continue;
        }
        // The index is the size before the push, so this line has to come first: with three
        // entries the new one gets index 3.
        registry.byKey.emplace(marker->key, registry.entries.size());
        registry.entries.push_back({marker->key, Engine::Ref<Engine::Object>(marker->reference)});
    }
}

void ResourceLookup::RegisterResources(Cache& registry) {
    const std::vector<Engine::Object*> objects = ObjectsInMemory(sources);
    // The registry of types is the list of the application's classes; each class's objects are
    // registered together, in the order the classes were registered.
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::Instance().All()) {
        for (Engine::Object* object : objects) {
            // An exact match of the type, so an object is handled under its own class and not
            // again under a registered base class.
            if (&object->GetType() != type)
                continue;
            const auto* resource = dynamic_cast<const IResource*>(object);
            if (resource == nullptr)
                continue;
            const std::string resourceKey = resource->GetKey();
            if (resourceKey.empty()) {
                Engine::Log::Warning("Resource has empty key (" + Describe(*object) + ")", object);
                continue;
            }
            // This key opts an object out, without a warning.
            if (resourceKey == IResource::kIgnoreKey)
                continue;
            const auto known = registry.byKey.find(resourceKey);
            // Markers are already in the table, so a marker wins over a resource with the same
            // key.
            if (known != registry.byKey.end()) {
                Engine::Object* registered = registry.entries[known->second].object.Get();
                Engine::Log::Warning(
                    "Resource dublicate: key '" + resourceKey + "' (" + Describe(*object) + ")",
                    object);
                Engine::Log::Warning("Resource dublicate: key '" + resourceKey + "' (" +
                                         (registered ? Describe(*registered) : "none") + ")",
                                     registered);
                continue;
            }
            registry.byKey.emplace(resourceKey, registry.entries.size());
            registry.entries.push_back({resourceKey, Engine::Ref<Engine::Object>(object)});
        }
    }
}

Engine::Object* ResourceLookup::Find(const std::string& lookupKey) {
    if (!cache)
        Initialize();
    const auto it = cache->byKey.find(lookupKey);
    // Null stands both for an unknown key and for an entry whose object is gone.
    return it == cache->byKey.end() ? nullptr : cache->entries[it->second].object.Get();
}

const std::vector<ResourceLookup::Entry>& ResourceLookup::Entries() {
    if (!cache)
        Initialize();
    // This is the table's own list: Reset destroys it and Initialize replaces its contents, so
    // callers must not hold on to it.
    return cache->entries;
}

void RegisterResourceLookupTypes() {
    Engine::TypeRegistry::Instance().Register<ResourceLookup>();
}

}  // namespace StandardConfigurator
