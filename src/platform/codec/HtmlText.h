#pragma once
// Plain text as HTML, shared by the mail the client builds and the server's cleaning of it.

#include <string>
#include <string_view>

namespace Engine {

class HtmlText {
public:
    // & < > " and ' as character references, so the text reads as itself in an element and
    // inside a quoted attribute value alike.
    [[nodiscard]] static std::string Escape(std::string_view text);
};

}  // namespace Engine
