/*
 * Holds the registry of code modules and the lazy scan over their classes. A TypeSequence carries
 * the modules and a predicate, and its iterators step through module and class positions, stopping
 * where the predicate holds. Iterators point back to their sequence, so it must outlive them.
 */
#include "shell/AssemblyUtils.h"

#include <string>

namespace Shell {

TypeSequence::Iterator::Iterator(const TypeSequence* sequence, std::size_t module_,
                                 std::size_t index_)
    : owner(sequence), module(module_), index(index_) {
    // end() passes no owner, so its position is taken as given without a scan.
    if (owner != nullptr) {
        SkipToMatch();
    }
}

const Engine::TypeInfo* TypeSequence::Iterator::operator*() const {
    return &owner->modules[module]->GetClass(index);
}

TypeSequence::Iterator& TypeSequence::Iterator::operator++() {
    ++index;
    SkipToMatch();
    return *this;
}

TypeSequence::Iterator TypeSequence::Iterator::operator++(int) {
    Iterator before = *this;
    ++*this;
    return before;
}

void TypeSequence::Iterator::SkipToMatch() {
    const auto& modules = owner->modules;
    while (module < modules.size()) {
        // Read the count each time: a module may gain classes while it is being scanned.
        if (index >= modules[module]->GetClassCount()) {
            ++module;
            index = 0;
            continue;
        }
        if (owner->matches(modules[module]->GetClass(index))) {
            return;
        }
        ++index;
    }
    // Incrementing an iterator that has already run out raises index to 1; the reset keeps it
    // equal to end().
    index = 0;
}

TypeSequence::TypeSequence(std::vector<const CodeModule*> modules_, Predicate predicate)
    : modules(std::move(modules_)), matches(predicate) {}

std::vector<const Engine::TypeInfo*> TypeSequence::ToVector() const {
    std::vector<const Engine::TypeInfo*> types;
    for (const Engine::TypeInfo* type : *this) {
        types.push_back(type);
    }
    return types;
}

std::vector<std::unique_ptr<CodeModule>>& AssemblyUtils::Registry() {
    static std::vector<std::unique_ptr<CodeModule>> modules;
    return modules;
}

CodeModule& AssemblyUtils::Module(std::string_view name) {
    auto& modules = Registry();
    for (const auto& module : modules) {
        if (module->GetName() == name) {
            return *module;
        }
    }
    // Each module is allocated separately, so references handed out earlier stay valid when the
    // vector grows.
    modules.push_back(std::make_unique<CodeModule>(std::string(name)));
    return *modules.back();
}

std::vector<const CodeModule*> AssemblyUtils::Modules() {
    std::vector<const CodeModule*> modules;
    for (const auto& module : Registry()) {
        modules.push_back(module.get());
    }
    return modules;
}

bool AssemblyUtils::Implements(const Engine::TypeInfo& type, std::type_index interface) {
    // Each class up the base chain is checked against every module, so a declaration counts even
    // if it was made for a base class or in another module.
    for (const Engine::TypeInfo* t = &type; t != nullptr; t = t->base) {
        for (const auto& module : Registry()) {
            if (module->Declares(*t, interface)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace Shell
