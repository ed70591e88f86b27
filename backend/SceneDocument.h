#pragma once
// Checks an uploaded scene document before it is stored: a JSON object whose known members have
// the types the configurator writes. Members it does not know are kept, so newer clients can add
// some; the text is stored exactly as it arrived.

#include <string>
#include <string_view>
#include <vector>

namespace KorvanServer {

struct SceneDocumentCheck {
    bool ok = false;
    // Names the JSON path: "products[2].materialKeys[0]: expected a string, got an integer".
    std::string error;
    int seriesID = 0;
    std::vector<std::string> productKeys;
    std::vector<std::string> finishIds;  // every non-empty materialKey and materialKeys entry

    explicit operator bool() const { return ok; }
};

class SceneDocument {
public:
    // Deeper nesting than any real document is refused before parsing.
    static constexpr int maximumDepth = 32;
    static constexpr std::size_t maximumProducts = 5000;

    [[nodiscard]] static SceneDocumentCheck Check(std::string_view text);
};

}  // namespace KorvanServer
