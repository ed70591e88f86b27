#pragma once
// Methods of reflected types that authored data may call by name: the handlers an authored event
// binds ("Open" on a window, "SetActive" on an object). Registered at start-up next to the types.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/Object.h"
#include "platform/reflect/TypeInfo.h"

namespace Engine {

class MethodRegistry {
public:
    // Called with the call's authored argument text; methods without a parameter ignore it.
    using Invoker = std::function<void(Object& target, const std::string& argument)>;

    static MethodRegistry& Instance();

    void Register(const TypeInfo& type, std::string name, Invoker invoker);

    template <class T>
    void Register(std::string name, void (T::*method)()) {
        Register(TypeOf<T>(), std::move(name), [method](Object& target, const std::string&) {
            (static_cast<T&>(target).*method)();
        });
    }
    template <class T>
    void Register(std::string name, void (T::*method)(const std::string&)) {
        Register(TypeOf<T>(), std::move(name),
                 [method](Object& target, const std::string& argument) {
                     (static_cast<T&>(target).*method)(argument);
                 });
    }
    template <class T>
    void Register(std::string name, void (T::*method)(bool)) {
        Register(TypeOf<T>(), std::move(name),
                 [method](Object& target, const std::string& argument) {
                     (static_cast<T&>(target).*method)(argument == "true" || argument == "1");
                 });
    }

    // The method of `type` or of its nearest base type that has one by that name.
    [[nodiscard]] const Invoker* Find(const TypeInfo& type, std::string_view name) const;

private:
    struct Entry {
        const TypeInfo* type;
        std::string name;
        Invoker invoker;
    };
    std::vector<Entry> entries;
};

}  // namespace Engine
