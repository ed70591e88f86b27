#pragma once
// The attributes of the hosting page's address, as the page passes them: one text of
// "&"-separated name=value pairs, of which "id" (a stored scene) and "dealer" are read.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

struct PageAttributes {
    // Empty when the page names none.
    std::string sceneId;
    std::string dealerId;
    // Every pair in the page's order, values percent-decoded.
    std::vector<std::pair<std::string, std::string>> pairs;

    // Lenient: a leading "?" and empty parts are skipped, a part without "=" has an empty value,
    // and of a name given twice the last value counts.
    [[nodiscard]] static PageAttributes Parse(std::string_view text);
    // The last value of `name`, or empty.
    [[nodiscard]] std::string Get(std::string_view name) const;
};

}  // namespace Engine
