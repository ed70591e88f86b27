#pragma once
// Reflected types by name, filled at start-up by each layer's registration function, so that
// authored data can name component and asset types.

#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/TypeInfo.h"

namespace Engine {

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registering the same type twice is harmless; two types under one name is an error.
    void Register(const TypeInfo& type);
    template <class T>
    void Register() {
        Register(TypeOf<T>());
    }

    [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
    [[nodiscard]] const std::vector<const TypeInfo*>& All() const { return types; }
    // Every registered type that is `base` or derives from it.
    [[nodiscard]] std::vector<const TypeInfo*> DerivedFrom(const TypeInfo& base) const;

private:
    std::vector<const TypeInfo*> types;
};

}  // namespace Engine
