#pragma once
// The classes of one code module (one layer's registration function), in declaration order,
// each with the interfaces it implements, so that code can list the classes implementing one.
//
//     AssemblyUtils::Module("configurator").Declare<KorvanProduct, IResource>();

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/reflect/TypeInfo.h"
#include "platform/reflect/TypeRegistry.h"

namespace Shell {

class CodeModule {
public:
    explicit CodeModule(std::string moduleName) : name(std::move(moduleName)) {}

    // Declares C, also by name for authored data, with the interfaces it implements. Declaring a
    // class again changes nothing.
    template <class C, class... Interfaces>
    void Declare() {
        static_assert((std::is_base_of_v<Interfaces, C> && ...),
                      "CodeModule::Declare(): a listed interface is not a base of the class");
        Engine::TypeRegistry::Instance().Register<C>();
        Add(Engine::TypeOf<C>(), {std::type_index(typeid(Interfaces))...});
    }

    [[nodiscard]] const std::string& GetName() const { return name; }
    [[nodiscard]] std::size_t GetClassCount() const { return entries.size(); }
    [[nodiscard]] const Engine::TypeInfo& GetClass(std::size_t index) const {
        return *entries[index].type;
    }
    // Whether this module declared `type` as implementing `interface`.
    [[nodiscard]] bool Declares(const Engine::TypeInfo& type, std::type_index interface) const;

private:
    struct Entry {
        const Engine::TypeInfo* type;
        std::vector<std::type_index> interfaces;
    };

    void Add(const Engine::TypeInfo& type, std::vector<std::type_index> interfaces);

    std::string name;
    std::vector<Entry> entries;
};

}  // namespace Shell
