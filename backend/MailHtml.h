#pragma once
// Cleans the client's HTML before it goes into a mail: only the tags and attributes of the
// configurator's own order table survive (tables, text formatting, the dealer's logo, links to
// http, https and mailto addresses), every open element is closed, and nothing the client sends
// can hide or run past what the server writes after it.

#include <string>
#include <string_view>

namespace KorvanServer {

class MailHtml {
public:
    [[nodiscard]] static std::string Clean(std::string_view html);
};

}  // namespace KorvanServer
