#pragma once
// The type scan: lists the classes of the declared code modules for which a type T is
// assignable from the class (T itself, classes deriving from T, classes implementing the
// interface T), lazily and in declaration order. The resource registry finds every IResource
// class with it.
//
//     for (const Engine::TypeInfo* type :
//          AssemblyUtils::GetTypesImplementing<IResource>(AssemblyUtils::Module("configurator")))

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/reflect/Object.h"
#include "platform/reflect/TypeInfo.h"
#include "shell/CodeModule.h"

namespace Shell {

// The classes a scan yields, found one at a time while iterating, module after module.
class TypeSequence {
public:
    using Predicate = bool (*)(const Engine::TypeInfo& type);

    class Iterator {
    public:
        using value_type = const Engine::TypeInfo*;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const TypeSequence* sequence, std::size_t module, std::size_t index);

        value_type operator*() const;
        Iterator& operator++();
        Iterator operator++(int);
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.module == b.module && a.index == b.index;
        }

    private:
        // Moves forward to the next matching class, or to the end.
        void SkipToMatch();

        const TypeSequence* owner = nullptr;
        std::size_t module = 0;
        std::size_t index = 0;
    };

    TypeSequence(std::vector<const CodeModule*> modules, Predicate predicate);

    [[nodiscard]] Iterator begin() const { return {this, 0, 0}; }
    [[nodiscard]] Iterator end() const { return {nullptr, modules.size(), 0}; }
    [[nodiscard]] std::vector<const Engine::TypeInfo*> ToVector() const;

private:
    std::vector<const CodeModule*> modules;
    Predicate matches;
};

class AssemblyUtils {
public:
    // The module of that name, created empty on first use. Modules live for the whole run.
    static CodeModule& Module(std::string_view name);
    // Every module, in the order they were first named.
    [[nodiscard]] static std::vector<const CodeModule*> Modules();

    template <class T>
    [[nodiscard]] static TypeSequence GetTypesImplementing(const CodeModule& module) {
        return TypeSequence({&module}, &IsAssignableFrom<T>);
    }
    template <class T>
    [[nodiscard]] static TypeSequence GetTypesImplementing(std::vector<const CodeModule*> modules) {
        return TypeSequence(std::move(modules), &IsAssignableFrom<T>);
    }

    // Whether `type`, or a class it derives from, was declared in any module as implementing
    // `interface`.
    [[nodiscard]] static bool Implements(const Engine::TypeInfo& type, std::type_index interface);

private:
    template <class T>
    static bool IsAssignableFrom(const Engine::TypeInfo& type) {
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            if (type.IsA(Engine::TypeOf<T>())) {
                return true;
            }
        }
        return Implements(type, std::type_index(typeid(T)));
    }

    static std::vector<std::unique_ptr<CodeModule>>& Registry();
};

}  // namespace Shell
