#pragma once
// Loads and checks the data folder (assets/server) into a Catalogue. Every problem is reported,
// each naming the file and the JSON path, and a catalogue is only handed out when there is none.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Catalogue.h"

namespace KorvanServer {

struct CatalogueLoadResult {
    std::optional<Catalogue> catalogue;
    std::vector<std::string> errors;

    explicit operator bool() const { return catalogue.has_value(); }
    // The errors, one a line.
    [[nodiscard]] std::string Message() const;
};

class CatalogueLoader {
public:
    // Picture addresses in the data start with this text; replies put the server's own base
    // address ("http://127.0.0.1:8090/") in its place.
    static constexpr std::string_view serverAddressMark = "{server}";

    [[nodiscard]] static CatalogueLoadResult Load(const std::filesystem::path& folder);
};

}  // namespace KorvanServer
