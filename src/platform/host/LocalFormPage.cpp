#include "platform/host/LocalFormPage.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <system_error>

#include "platform/codec/AsciiText.h"
#include "platform/codec/HtmlText.h"

namespace Engine {

namespace {

constexpr std::string_view kFilePrefix = "basket-";
constexpr std::string_view kFileSuffix = ".html";
constexpr std::string_view kFileScheme = "file://";

// A path as a link: bytes other than letters, digits, "-._~/" as %XX.
std::string PathLink(const std::filesystem::path& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string link(kFileScheme);
    for (const char c : path.string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                           c == '~' || c == '/';
        if (plain) {
            link.push_back(c);
        } else {
            link.push_back('%');
            // The high four bits come first, then the low four: a space, 0x20, becomes %20.
            link.push_back(hex[byte >> 4]);
            link.push_back(hex[byte & 0x0F]);
        }
    }
    return link;
}

// The folder, made for this user alone; an existing one that is not a plain folder (a link
// someone put there) is refused.
std::string PrepareFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return "cannot create " + folder.string() + ": " + error.message();
    }
    // Creating a folder that already exists is no error, so what stands there is examined
    // separately. symlink_status looks at a link itself, where status would follow it and report
    // the target's type.
    const std::filesystem::file_status status = std::filesystem::symlink_status(folder, error);
    if (error || status.type() != std::filesystem::file_type::directory) {
        return folder.string() + " is not a folder";
    }
    // Replaces the whole permission set, so access that group or others had to an existing folder
    // is removed as well.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    if (error) {
        return "cannot make " + folder.string() + " private: " + error.message();
    }
    return {};
}

}  // namespace

bool LocalFormPage::IsWebAddress(std::string_view address) {
    for (const char c : address) {
        // Compared as unsigned, since bytes from 0x80 up would be negative in a signed char and be
        // refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view scheme = address.substr(0, colon);
    const std::string_view rest = address.substr(colon + 1);
    return (EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https")) &&
           rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
}

std::filesystem::path LocalFormPage::Folder() {
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        temporary = "/tmp";
    }
    // The user and process ids keep the folders of different users and of runs going on together
    // apart. The path is worked out anew on each call, so IsPageLink matches earlier links only
    // while the temporary folder setting stays the same.
    return temporary / ("korvan-shop-" + std::to_string(getuid()) + "-" + std::to_string(getpid()));
}

// Only builds the text; the address is checked in Write. Fields keep their order and duplicates,
// and the button lets a browser without scripts send the form by hand.
std::string LocalFormPage::Html(std::string_view action, const Fields& fields) {
    std::string html =
        "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>Korvan</title></head>\n"
        "<body onload=\"document.forms[0].submit()\">\n<form method=\"post\" action=\"" +
        HtmlText::Escape(action) + "\">\n";
    for (const auto& [name, value] : fields) {
        html += "<input type=\"hidden\" name=\"" + HtmlText::Escape(name) + "\" value=\"" +
                HtmlText::Escape(value) + "\">\n";
    }
    html += "<noscript><button type=\"submit\">OK</button></noscript>\n</form>\n</body>\n</html>\n";
    return html;
}

LocalFormPage::Written LocalFormPage::Write(std::string_view action, const Fields& fields) {
    Written written;
    if (!IsWebAddress(action)) {
        written.error = "the address \"" + std::string(action) +
                        "\" is not an http or https address, so no page posts to it";
        return written;
    }
    const std::filesystem::path folder = Folder();
    if (std::string problem = PrepareFolder(folder); !problem.empty()) {
        written.error = std::move(problem);
        return written;
    }
    // Shared by all calls and atomic, so pages written at the same time get different numbers. The
    // first file is basket-1.html.
    static std::atomic<int> counter{0};
    written.file =
        folder / (std::string(kFilePrefix) + std::to_string(++counter) + std::string(kFileSuffix));
    std::ofstream out(written.file, std::ios::binary | std::ios::trunc);
    out << Html(action, fields);
    // Closing flushes the buffered text, so a full disk may show up only here; the stream is
    // therefore tested after it.
    out.close();
    if (!out) {
        // On this path the file is already set while the link stays empty, so callers should test
        // the result, not the file.
        written.error = "cannot write " + written.file.string();
        return written;
    }
    written.link = PathLink(written.file);
    return written;
}

bool LocalFormPage::IsPageLink(std::string_view link) {
    const std::string folder = PathLink(Folder()) + "/" + std::string(kFilePrefix);
    // The length is tested first: for a link shorter than the suffix, the last substr would start
    // out of range and throw. It also demands at least one character between prefix and suffix, so
    // "basket-.html" fails.
    if (link.size() <= folder.size() + kFileSuffix.size() ||
        link.substr(0, folder.size()) != folder ||
        link.substr(link.size() - kFileSuffix.size()) != kFileSuffix) {
        return false;
    }
    const std::string_view number =
        link.substr(folder.size(), link.size() - folder.size() - kFileSuffix.size());
    // Digits alone are accepted, which keeps out a path such as "basket-1/../x.html". The test
    // covers the link's form, not whether the file exists.
    for (const char c : number) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace Engine
