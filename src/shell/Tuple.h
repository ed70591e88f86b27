#pragma once
// A pair of values compared and hashed by both components: the included products of a
// furniture product with their counts, read by the overview and the e-mail body.

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/reflect/Ref.h"

namespace Shell {

namespace ShellDetail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// An absent value (empty reference, null pointer, empty optional) hashes as 0.
template <class T>
std::size_t HashOf(const T& value) {
    if constexpr (std::is_base_of_v<Engine::RefBase, T>) {
        const Engine::Object* target = value.GetObject();
        return target ? std::hash<const Engine::Object*>()(target) : 0;
    } else if constexpr (std::is_pointer_v<T>) {
        return value ? std::hash<T>()(value) : 0;
    } else if constexpr (IsOptional<T>::value) {
        return value ? HashOf(*value) : 0;
    } else {
        return std::hash<T>()(value);
    }
}

}  // namespace ShellDetail

template <class T1, class T2>
struct Tuple {
    T1 first{};
    T2 second{};

    Tuple() = default;
    Tuple(T1 firstValue, T2 secondValue)
        : first(std::move(firstValue)), second(std::move(secondValue)) {}

    [[nodiscard]] static Tuple Create(T1 firstValue, T2 secondValue) {
        return Tuple(std::move(firstValue), std::move(secondValue));
    }

    [[nodiscard]] bool Equals(const Tuple& other) const {
        return first == other.first && second == other.second;
    }
    // The hash of `first` XOR the hash of `second`.
    [[nodiscard]] std::size_t GetHashCode() const {
        return ShellDetail::HashOf(first) ^ ShellDetail::HashOf(second);
    }
    [[nodiscard]] std::size_t GetHashCode(const Tuple& other) const { return other.GetHashCode(); }

    friend bool operator==(const Tuple& a, const Tuple& b) { return a.Equals(b); }
    friend bool operator!=(const Tuple& a, const Tuple& b) { return !a.Equals(b); }

    template <class Visitor>
    void VisitFields(Visitor& visitor) {
        visitor("first", first);
        visitor("second", second);
    }
};

}  // namespace Shell

template <class T1, class T2>
struct std::hash<Shell::Tuple<T1, T2>> {
    std::size_t operator()(const Shell::Tuple<T1, T2>& tuple) const { return tuple.GetHashCode(); }
};
