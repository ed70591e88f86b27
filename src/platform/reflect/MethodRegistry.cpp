/*
 * Stores invokers in one process-wide flat list keyed by type and name; lookup climbs the base
 * chain, so a derived type's entry hides its base's.
 */
#include "platform/reflect/MethodRegistry.h"

namespace Engine {

MethodRegistry& MethodRegistry::Instance() {
    static MethodRegistry registry;
    return registry;
}

void MethodRegistry::Register(const TypeInfo& type, std::string name, Invoker invoker) {
    for (Entry& entry : entries) {
        if (entry.type == &type && entry.name == name) {
            // Registering a pair again replaces its invoker, so each pair stays unique.
            entry.invoker = std::move(invoker);
            return;
        }
    }
    entries.push_back(Entry{&type, std::move(name), std::move(invoker)});
}

// The result points into `entries`; a Register() that grows the vector invalidates it.
const MethodRegistry::Invoker* MethodRegistry::Find(const TypeInfo& type,
                                                    std::string_view name) const {
    for (const TypeInfo* level = &type; level != nullptr; level = level->base) {
        for (const Entry& entry : entries) {
            if (entry.type == level && entry.name == name) {
                return &entry.invoker;
            }
        }
    }
    return nullptr;
}

}  // namespace Engine
