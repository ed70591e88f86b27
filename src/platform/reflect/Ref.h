#pragma once
// References that never dangle: a Ref reads as empty once its target is destroyed.
// "Empty or destroyed" is the single test `if (ref)`.

#include <memory>
#include <type_traits>

#include "platform/reflect/Object.h"

namespace Engine {

// Type-erased part of a reference, so the field visitor and template copies can handle every
// Ref<T> alike.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* target) { Set(target); }

    [[nodiscard]] Object* GetObject() const { return liveness ? liveness->target : nullptr; }
    void Set(Object* target) { liveness = target ? target->liveness : nullptr; }
    void Reset() { liveness.reset(); }
    explicit operator bool() const { return GetObject() != nullptr; }

    friend bool operator==(const RefBase& a, const RefBase& b) {
        return a.GetObject() == b.GetObject();
    }

protected:
    std::shared_ptr<detail::Liveness> liveness;
};

// What a reference field accepts, for loaders that set it from data.
struct RefType {
    const char* typeName;
    bool (*accepts)(const Object* candidate);
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(ToObject(target)) {}
    Ref(T& target) : RefBase(ToObject(&target)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(ToObject(static_cast<T*>(other.Get()))) {}

    [[nodiscard]] T* Get() const {
        Object* object = GetObject();
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }
    explicit operator bool() const { return GetObject() != nullptr; }

    Ref& operator=(T* target) {
        Set(ToObject(target));
        return *this;
    }

    static const RefType& Type();

private:
    static Object* ToObject(T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target;
        } else {
            return dynamic_cast<Object*>(target);
        }
    }
};

template <class T>
const RefType& Ref<T>::Type() {
    static const RefType type{T::kTypeName, [](const Object* candidate) {
                                  return dynamic_cast<const T*>(candidate) != nullptr;
                              }};
    return type;
}

}  // namespace Engine
