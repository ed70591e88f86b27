/*
 * Escapes in one pass into a separate string, so the ampersand of an inserted entity is not
 * escaped again; calling it on text that is already escaped does escape those ampersands a second
 * time.
 */
#include "platform/codec/HtmlText.h"

namespace Engine {

std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped.push_back(c);
        }
    }
    return escaped;
}

}  // namespace Engine
