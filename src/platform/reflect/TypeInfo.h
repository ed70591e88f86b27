#pragma once
// Run-time type information for reflected objects: a name that data files use, the base type,
// and a factory. Declared in a class with KORVAN_OBJECT; listed in a registry by name.

#include <memory>
#include <string_view>
#include <type_traits>

namespace Engine {

class Object;

struct TypeInfo {
    const char* name = "";
    const TypeInfo* base = nullptr;
    // Empty for abstract types.
    std::unique_ptr<Object> (*create)() = nullptr;

    [[nodiscard]] bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t != nullptr; t = t->base) {
            if (t == &other)
                return true;
        }
        return false;
    }
    [[nodiscard]] bool IsAbstract() const { return create == nullptr; }
};

namespace detail {
template <class T>
std::unique_ptr<Object> CreateInstance() {
    return std::make_unique<T>();
}
template <class T>
constexpr std::unique_ptr<Object> (*FactoryOf())() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        return nullptr;
    } else {
        return &CreateInstance<T>;
    }
}
template <class T>
const TypeInfo* BaseTypeOf();
}  // namespace detail

// The one TypeInfo of T (T declares KORVAN_OBJECT).
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info{T::kTypeName, detail::BaseTypeOf<T>(), detail::FactoryOf<T>()};
    return info;
}

namespace detail {
template <class T>
const TypeInfo* BaseTypeOf() {
    if constexpr (std::is_same_v<typename T::ReflectBase, void>) {
        return nullptr;
    } else {
        return &TypeOf<typename T::ReflectBase>();
    }
}
}  // namespace detail

}  // namespace Engine

// Inside a class body: names the type for data files and ties it to its reflected base.
// Usage: class Surface : public Engine::Component { KORVAN_OBJECT(Surface, Engine::Component) ...
// };
#define KORVAN_OBJECT(Type, BaseType)                    \
public:                                                  \
    using ReflectBase = BaseType;                        \
    static constexpr const char* kTypeName = #Type;      \
    const ::Engine::TypeInfo& GetType() const override { \
        return ::Engine::TypeOf<Type>();                 \
    }                                                    \
                                                         \
private:

// For the roots of the hierarchy (Object itself) and abstract interfaces that have no base.
#define KORVAN_OBJECT_ROOT(Type)                    \
public:                                             \
    using ReflectBase = void;                       \
    static constexpr const char* kTypeName = #Type; \
                                                    \
private:
