#pragma once
// The one registry that turns the text keys of server data and saved scenes (product keys,
// finish ids) into the authored objects they name. As a component it is a marker on a template
// that registers `reference` under `key`; its static side is the registry itself.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/reflect/Ref.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"

namespace Engine {
class AssetDatabase;
class World;
}  // namespace Engine

namespace StandardConfigurator {

class ResourceLookup : public Engine::Component {
    KORVAN_OBJECT(ResourceLookup, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Compared exactly; the authoring tool keeps it upper-case without blanks.
    std::string key;
    Engine::Ref<Engine::Component> reference;

    // Where Initialize() finds objects in memory: the application's authored data (assets and
    // templates) and the scene. Either may be none.
    struct Sources {
        const Engine::AssetDatabase* assets = nullptr;
        Engine::World* world = nullptr;
    };
    // Takes effect at the next Initialize(); the registry already built is kept.
    static void SetSources(Sources sources);
    // Forgets the registry and the sources, as at start.
    static void Reset();

    [[nodiscard]] static bool Initialized() { return cache.has_value(); }
    // Rebuilds the registry from an empty map: markers first, then every object whose
    // registered type implements IResource.
    static void Initialize();

    template <class T>
    [[nodiscard]] static T* GetReference(const std::string& lookupKey);
    template <class T>
    [[nodiscard]] static bool TryGetReference(const std::string& lookupKey, T*& result);
    template <class T>
    [[nodiscard]] static std::vector<T*> GetReferences(const std::vector<std::string>& keys);
    template <class T>
    [[nodiscard]] static std::vector<T*> GetReferencesOfType();

    // "Name (Type)", as the registry's log lines name objects.
    [[nodiscard]] static std::string Describe(const Engine::Object& object);

    // The key from the normalised spelling the authoring tool keeps: upper-case, no blanks.
    [[nodiscard]] static std::string NormalizeKey(const std::string& text);

private:
    struct Entry {
        std::string key;
        Engine::Ref<Engine::Object> object;
    };
    // Registry order, plus an index by key.
    struct Cache {
        std::vector<Entry> entries;
        std::map<std::string, std::size_t, std::less<>> byKey;
    };

    [[nodiscard]] static Engine::Object* Find(const std::string& lookupKey);
    [[nodiscard]] static const std::vector<Entry>& Entries();
    static void RegisterMarkers(Cache& registry);
    static void RegisterResources(Cache& registry);

    static std::optional<Cache> cache;
    static Sources sources;
};

// Registers the resource lookup's marker type for authored data.
void RegisterResourceLookupTypes();

template <class T>
T* ResourceLookup::GetReference(const std::string& lookupKey) {
    Engine::Object* found = Find(lookupKey);
    if (found == nullptr) {
        Engine::Log::Warning("Key '" + lookupKey + "' does not exist in KeyReference cache");
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(found);
    if (typed == nullptr) {
        Engine::Log::Warning("Key '" + lookupKey + "' found but mismatched type. Cached: " +
                             std::string(found->GetType().name) + " Requested: " + T::kTypeName);
    }
    return typed;
}

template <class T>
bool ResourceLookup::TryGetReference(const std::string& lookupKey, T*& result) {
    result = dynamic_cast<T*>(Find(lookupKey));
    return result != nullptr;
}

template <class T>
std::vector<T*> ResourceLookup::GetReferences(const std::vector<std::string>& keys) {
    std::vector<T*> found;
    found.reserve(keys.size());
    for (const std::string& each : keys)
        found.push_back(GetReference<T>(each));
    return found;
}

template <class T>
std::vector<T*> ResourceLookup::GetReferencesOfType() {
    std::vector<T*> found;
    for (const Entry& entry : Entries()) {
        if (T* typed = dynamic_cast<T*>(entry.object.Get()))
            found.push_back(typed);
    }
    return found;
}

}  // namespace StandardConfigurator
