#pragma once
// One thing korvan-lint found wrong, located by file and JSON path so an author can go straight
// to it.

#include <string>

struct LintFinding {
    // The folder's role and the path within it: "catalogue/nordvik/cabinet_80.json",
    // "server/range.json".
    std::string file;
    // As the asset loader writes it: "components[8]", "[2].priceGroup"; empty for the whole file.
    std::string path;
    // What kind of fault: "dangling key", "no price group", "unpriced item", "missing text",
    // "no menu picture", "unaccepted snap", "load error".
    std::string kind;
    std::string message;

    // "file: path: kind: message".
    [[nodiscard]] std::string ToString() const {
        return file + ": " + (path.empty() ? std::string() : path + ": ") + kind + ": " + message;
    }
    bool operator<(const LintFinding& other) const { return ToString() < other.ToString(); }
};
