#pragma once
// Every item number the catalogue's rules can give: each product alone in every finish it
// offers, parts numbered by how many rest on one product, and the package numbers the package
// rules make of them. The rules are run on real copies of the templates, so the walk sees what an
// order would.

#include <map>
#include <set>
#include <string>

#include "platform/authored/AssetDatabase.h"

struct ItemNumberSource {
    std::string templateName;  // whose rule gave the number
    std::string context;       // "nordvik_shelf_80 (2 on nordvik_cabinet_80) in finish 10"
    bool operator<(const ItemNumberSource& other) const {
        return templateName + context < other.templateName + other.context;
    }
};

// Item number ("n/a" for a product its rules cannot number) -> who gave it. Needs the resource
// lookup built on `assets`.
[[nodiscard]] std::map<std::string, std::set<ItemNumberSource>> WalkItemNumbers(
    const Engine::AssetDatabase& assets);
