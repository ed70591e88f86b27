/*
 * Keeps pointers to registered TypeInfo objects in registration order and answers name and
 * base-type queries by scanning them.
 */
#include "platform/reflect/TypeRegistry.h"

#include <cstring>

#include "platform/log/Log.h"

namespace Engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Register(const TypeInfo& type) {
    for (const TypeInfo* existing : types) {
        // Identity is the address: TypeOf<T>() yields one static per type, so a repeat ends here
        // before the name check can report it.
        if (existing == &type) {
            return;
        }
        if (std::strcmp(existing->name, type.name) == 0) {
            Log::Error(std::string("TypeRegistry::Register(): two types are named ") + type.name);
            // The first type keeps the name; the newcomer is not added.
            return;
        }
    }
    types.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const TypeInfo* type : types) {
        if (name == type->name) {
            return type;
        }
    }
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::DerivedFrom(const TypeInfo& base) const {
    std::vector<const TypeInfo*> result;
    for (const TypeInfo* type : types) {
        if (type->IsA(base)) {
            result.push_back(type);
        }
    }
    return result;
}

}  // namespace Engine
