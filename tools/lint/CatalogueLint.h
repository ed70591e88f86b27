#pragma once
// The checks of korvan-lint: the authored catalogue and room, loaded as the application loads
// them, against the server's seed data. Everything an author can get wrong that only shows in a
// running shop (a product nobody can price, a name missing in one language, a shelf no cabinet
// takes) is reported before it ships.

#include <string>
#include <vector>

#include "LintFinding.h"

struct LintFolders {
    std::string catalogue;  // assets/catalogue
    std::string room;       // assets/room; empty: the catalogue alone
    std::string server;     // assets/server
};

// The file in the server's folder that lists the faults its data has on purpose.
inline constexpr const char* kLintAllowFile = "lint.json";

// Every finding, sorted by file, path and message. A folder that cannot be read at all is one
// "load error" finding.
[[nodiscard]] std::vector<LintFinding> LintCatalogue(const LintFolders& folders);
