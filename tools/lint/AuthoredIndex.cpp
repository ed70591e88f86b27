/*
 * Reads a folder's JSON files into parsed documents and records, for each template name and asset
 * id found in them, the file, the path inside it and a pointer to its JSON. The pointers lead into
 * the stored documents, which the map keeps at a fixed address, so they hold as long as the index
 * does. When a name or id turns up twice, the first one read keeps its place.
 */
#include "AuthoredIndex.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using Json = nlohmann::json;

void AuthoredIndex::Add(const std::string& folder, const std::string& role) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            paths.push_back(std::filesystem::relative(it->path(), folder));
    }
    // Directory iteration has no set order; sorting makes the winner among duplicates the same on
    // each run.
    std::sort(paths.begin(), paths.end());
    for (const std::filesystem::path& relative : paths) {
        std::ifstream in(std::filesystem::path(folder) / relative);
        Json parsed = Json::parse(in, nullptr, false);
        if (parsed.is_discarded())
            continue;
        const std::string file = role + "/" + relative.generic_string();
        const Json& stored = files.emplace(file, std::move(parsed)).first->second;
        // A document with a string $template is indexed as a template even if it also has an $id.
        // Only elements of an array get a path such as "[2]".
        if (stored.is_object() && stored.contains("$template") && stored["$template"].is_string()) {
            templates.emplace(stored["$template"].get<std::string>(), Place{file, "", &stored});
        } else if (stored.is_object() && stored.contains("$id") && stored["$id"].is_string()) {
            assets.emplace(stored["$id"].get<std::string>(), Place{file, "", &stored});
        } else if (stored.is_array()) {
            for (std::size_t i = 0; i < stored.size(); ++i) {
                const Json& each = stored[i];
                if (each.is_object() && each.contains("$id") && each["$id"].is_string())
                    assets.emplace(each["$id"].get<std::string>(),
                                   Place{file, "[" + std::to_string(i) + "]", &each});
            }
        }
    }
}

const AuthoredIndex::Place* AuthoredIndex::Template(const std::string& name) const {
    const auto found = templates.find(name);
    return found == templates.end() ? nullptr : &found->second;
}

const AuthoredIndex::Place* AuthoredIndex::Asset(const std::string& id) const {
    const auto found = assets.find(id);
    return found == assets.end() ? nullptr : &found->second;
}

std::string AuthoredIndex::ComponentPath(const Json& templateDocument,
                                         const std::string& typePrefix) {
    const Json components = templateDocument.value("components", Json::array());
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string type = components[i].value("$type", "");
        // With position 0, rfind can match only at the start, so "Varenr" finds a type that begins
        // with it, not one that merely contains it.
        if (type.rfind(typePrefix, 0) == 0)
            return "components[" + std::to_string(i) + "]";
    }
    return {};
}
