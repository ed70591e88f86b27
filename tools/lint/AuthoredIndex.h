#pragma once
// Where each template and asset of an authored folder is written (file and JSON path), read from
// the raw files, since the loaded objects no longer know where they came from.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class AuthoredIndex {
public:
    struct Place {
        std::string file;  // "catalogue/finishes.json"
        std::string path;  // "[2]", or empty for a file holding one document
        const nlohmann::json* document = nullptr;
    };

    // Every .json file under `folder`, in the loader's order, named `role/relative path`. A file
    // that is not valid JSON is left out (the loader reports it).
    void Add(const std::string& folder, const std::string& role);

    [[nodiscard]] const Place* Template(const std::string& name) const;
    [[nodiscard]] const Place* Asset(const std::string& id) const;
    [[nodiscard]] const std::map<std::string, nlohmann::json>& Files() const { return files; }

    // The path of the template's first component whose $type starts with `typePrefix`, e.g.
    // "components[8]"; empty when the root has none.
    [[nodiscard]] static std::string ComponentPath(const nlohmann::json& templateDocument,
                                                   const std::string& typePrefix);

private:
    std::map<std::string, nlohmann::json> files;
    std::map<std::string, Place> templates;
    std::map<std::string, Place> assets;
};
