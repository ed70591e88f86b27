#pragma once
// Lookups in the short name-keyed lists that materials and property blocks keep; a handful of
// properties per material makes a linear search the fastest choice.

#include <string>
#include <string_view>
#include <vector>

namespace Engine::detail {

// Const or not, as the list is.
template <class Entries>
auto FindEntry(Entries& entries, std::string_view name) -> decltype(&entries.front()) {
    for (auto& entry : entries) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

template <class Entry, class Value>
void SetEntry(std::vector<Entry>& entries, std::string_view name, const Value& value) {
    if (Entry* existing = FindEntry(entries, name)) {
        existing->value = value;
    } else {
        entries.push_back(Entry{std::string(name), value});
    }
}

}  // namespace Engine::detail
