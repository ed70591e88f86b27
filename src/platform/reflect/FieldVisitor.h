#pragma once
// The one declaration of a type's authored fields. A type lists its fields in VisitFields():
//
//     void VisitFields(FieldVisitor& v) override {
//         Component::VisitFields(v);
//         v("size", size);
//         v("surfaceType", surfaceType);
//     }
//
// Visitors (the JSON readers and writer, template copies, reference remapping) implement the
// virtual primitives; the call operator routes any supported field type to them: bool, int,
// float, double, std::string, glm vectors and quaternions, Color, Rect, enums with an
// EnumTableOf() overload, Ref<T>, std::vector of any of these, and records (plain structs with
// a `void VisitFields(FieldVisitor&)` member).

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/reflect/Ref.h"

namespace Engine {

class FieldVisitor;

struct EnumEntry {
    const char* name;
    int value;
};

// The member names of an enum, as data files write them.
struct EnumTable {
    const char* typeName;
    const EnumEntry* entries;
    std::size_t count;

    [[nodiscard]] const char* NameOf(int value) const;
    [[nodiscard]] bool ValueOf(std::string_view name, int& value) const;
};

class ListAccess {
public:
    virtual ~ListAccess() = default;
    [[nodiscard]] virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    // Visits element `index` with an empty field name.
    virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
};

class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void VisitFields(FieldVisitor& visitor) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& value) = 0;
    virtual void Field(const char* name, int& value) = 0;
    virtual void Field(const char* name, float& value) = 0;
    virtual void Field(const char* name, double& value) = 0;
    virtual void Field(const char* name, std::string& value) = 0;
    virtual void Field(const char* name, glm::vec2& value) = 0;
    virtual void Field(const char* name, glm::vec3& value) = 0;
    virtual void Field(const char* name, glm::vec4& value) = 0;
    virtual void Field(const char* name, glm::quat& value) = 0;
    virtual void Field(const char* name, Color& value) = 0;
    virtual void Field(const char* name, Rect& value) = 0;
    virtual void Enum(const char* name, int& value, const EnumTable& table) = 0;
    virtual void Reference(const char* name, RefBase& ref, const RefType& type) = 0;
    virtual void List(const char* name, ListAccess& list) = 0;
    virtual void Record(const char* name, RecordAccess& record) = 0;

    template <class T>
    void operator()(const char* name, T& value);
};

namespace detail {

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<
    T, std::void_t<decltype(std::declval<T&>().VisitFields(std::declval<FieldVisitor&>()))>>
    : std::true_type {};

template <class T>
struct IsRefType : std::is_base_of<RefBase, T> {};

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T>
class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<T>& v) : items(v) {}
    [[nodiscard]] std::size_t Size() const override { return items.size(); }
    void Resize(std::size_t size) override { items.resize(size); }
    void VisitElement(std::size_t index, FieldVisitor& visitor) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool element = items[index];
            visitor("", element);
            items[index] = element;
        } else {
            visitor("", items[index]);
        }
    }

private:
    std::vector<T>& items;
};

template <class T>
class StructAccess final : public RecordAccess {
public:
    explicit StructAccess(T& r) : record(r) {}
    void VisitFields(FieldVisitor& visitor) override { record.VisitFields(visitor); }

private:
    T& record;
};

}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        int raw = static_cast<int>(value);
        Enum(name, raw, EnumTableOf(T{}));
        value = static_cast<T>(raw);
    } else if constexpr (detail::IsRefType<T>::value) {
        Reference(name, value, T::Type());
    } else if constexpr (detail::IsStdVector<T>::value) {
        detail::VectorAccess<typename T::value_type> access(value);
        List(name, access);
    } else if constexpr (detail::IsRecord<T>::value) {
        detail::StructAccess<T> access(value);
        Record(name, access);
    } else {
        Field(name, value);
    }
}

}  // namespace Engine
