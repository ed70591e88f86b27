/*
 * Turns the page's address attributes into name and value pairs and looks them up. Parse keeps the
 * raw text, splits it at "&" and the first "=", and picks out two ids; Get searches the pairs.
 */
#include "platform/host/PageAttributes.h"

#include "platform/codec/AsciiText.h"

namespace Engine {
namespace {

// A malformed escape stays as written: the page's text is shown back rather than lost.
std::string PercentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text: "%41" becomes "A", while "%4" at the end and "%zz"
        // stay as they are. A plus sign is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexDigitValue(text[i + 1]);
            const int low = HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(text[i]);
    }
    return decoded;
}

}  // namespace

PageAttributes PageAttributes::Parse(std::string_view text) {
    PageAttributes attributes;
    attributes.text = std::string(text);
    if (!text.empty() && text.front() == '?') {
        text.remove_prefix(1);
    }
    for (const std::string_view part : SplitText(text, '&')) {
        if (part.empty()) {
            continue;
        }
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos) {
            attributes.unparsed.emplace_back(part);
            continue;
        }
        // Decoded after splitting, so an escaped "&" or "=" stays part of its value.
        std::string name = PercentDecode(part.substr(0, equals));
        std::string value = PercentDecode(part.substr(equals + 1));
        // An empty value names nothing, so it leaves an id named earlier in place.
        if (!value.empty()) {
            if (name == "id") {
                attributes.sceneId = value;
            } else if (name == "dealer") {
                attributes.dealerId = value;
            }
        }
        attributes.pairs.emplace_back(std::move(name), std::move(value));
    }
    return attributes;
}

std::string PageAttributes::Get(std::string_view name) const {
    // Searched from the back, so the last duplicate wins, even an empty one: for "id=5&id=" this
    // returns empty text while sceneId stays "5".
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        if (it->first == name) {
            return it->second;
        }
    }
    return {};
}

}  // namespace Engine
