#pragma once
// A form post handed to the desktop's browser: a small local page that posts its fields to the
// address as soon as the browser opens it, so the shop sees the browser's own session. The pages
// live in a folder of this run's under the system's temporary folder.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class LocalFormPage {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    struct Written {
        // The page as a file:// link, for the call that opens links.
        std::string link;
        std::filesystem::path file;
        // Why no page was written; empty when it was.
        std::string error;

        explicit operator bool() const { return error.empty(); }
    };

    // Every value (the address and each field's name and value) is escaped for HTML. Only an
    // http or https address is posted to.
    [[nodiscard]] static Written Write(std::string_view action, const Fields& fields);

    // The folder the pages of this run go to.
    [[nodiscard]] static std::filesystem::path Folder();
    // A link to a page Write made: the only local files the desktop hands to its browser.
    [[nodiscard]] static bool IsPageLink(std::string_view link);

    // An http or https address with a host and no space or control character.
    [[nodiscard]] static bool IsWebAddress(std::string_view address);

    // The page's text.
    [[nodiscard]] static std::string Html(std::string_view action, const Fields& fields);
};

}  // namespace Engine
