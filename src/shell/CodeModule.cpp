/*
 * Records a module's classes with their interfaces and answers queries by comparing TypeInfo
 * addresses, not names.
 */
#include "shell/CodeModule.h"

#include <algorithm>

namespace Shell {

bool CodeModule::Declares(const Engine::TypeInfo& type, std::type_index interface) const {
    for (const Entry& entry : entries) {
        if (entry.type == &type) {
            return std::find(entry.interfaces.begin(), entry.interfaces.end(), interface) !=
                   entry.interfaces.end();
        }
    }
    return false;
}

void CodeModule::Add(const Engine::TypeInfo& type, std::vector<std::type_index> interfaces) {
    // The first declaration wins: a later one is dropped whole, including interfaces that only it
    // lists.
    for (const Entry& entry : entries) {
        if (entry.type == &type) {
            return;
        }
    }
    entries.push_back({&type, std::move(interfaces)});
}

}  // namespace Shell
