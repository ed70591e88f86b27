#pragma once
// The attributes of the hosting page's address, as the page passes them: one text of
// "&"-separated name=value pairs, of which "id" (a stored scene) and "dealer" are read.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

struct PageAttributes {
    // The text as the page passed it.
    std::string text;
    // The last non-empty value of "id" and of "dealer"; empty when the page names none.
    std::string sceneId;
    std::string dealerId;
    // Every name=value pair in the page's order, split at the first "=" (so a value may hold
    // "=") and percent-decoded; a malformed escape stays as written.
    std::vector<std::pair<std::string, std::string>> pairs;
    // The non-empty parts without any "=", as written: not pairs, so they name nothing.
    std::vector<std::string> unparsed;

    // A leading "?" and empty parts are skipped.
    [[nodiscard]] static PageAttributes Parse(std::string_view text);
    // The last value of `name`, or empty.
    [[nodiscard]] std::string Get(std::string_view name) const;
};

}  // namespace Engine
