/*
 * Rebuilds a piece of HTML from an allow-list instead of deleting bad parts from it. Clean walks
 * the input once: text is copied, and at a '<' ReadTag parses a whole tag with its attribute
 * values already decoded. Start tags on the list are written anew by Write, which looks up the
 * attributes of that tag and passes each value through the check for its kind. A stack of open
 * element names lives for the length of one call; it decides which end tags are written and which
 * are added at the end. The lookups compare lower-case names, so ReadTag must lower them first.
 */
#include "backend/MailHtml.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <vector>

#include "platform/codec/AsciiText.h"
#include "platform/codec/HtmlText.h"

namespace KorvanServer {
namespace {

// The kind of value an attribute takes. It picks the check in CleanValue, so a new kind needs a
// case there, or its values come back empty and are dropped.
enum class Value { Text, Number, Align, Style, Link, Picture };

struct AllowedAttribute {
    std::string_view name;
    Value value;
};

// The attributes a tag may keep, with the kind of each value. An attribute missing from the list,
// such as onclick or id, is dropped by Write. The lists are static, so the returned reference
// stays valid. A tag without a branch of its own gets the block list, so a tag newly allowed in
// IsAllowedTag can carry class, style and align at once.
const std::vector<AllowedAttribute>& AttributesOf(std::string_view tag) {
    static const std::vector<AllowedAttribute> none;
    static const std::vector<AllowedAttribute> block = {
        {"class", Value::Text}, {"style", Value::Style}, {"align", Value::Align}};
    static const std::vector<AllowedAttribute> table = {
        {"class", Value::Text},        {"style", Value::Style},   {"align", Value::Align},
        {"width", Value::Number},      {"border", Value::Number}, {"cellspacing", Value::Number},
        {"cellpadding", Value::Number}};
    static const std::vector<AllowedAttribute> cell = {
        {"class", Value::Text},     {"style", Value::Style},   {"align", Value::Align},
        {"valign", Value::Align},   {"width", Value::Number},  {"height", Value::Number},
        {"colspan", Value::Number}, {"rowspan", Value::Number}};
    static const std::vector<AllowedAttribute> image = {
        {"class", Value::Text}, {"style", Value::Style},  {"src", Value::Picture},
        {"alt", Value::Text},   {"width", Value::Number}, {"height", Value::Number}};
    static const std::vector<AllowedAttribute> link = {{"class", Value::Text},
                                                       {"style", Value::Style},
                                                       {"href", Value::Link},
                                                       {"title", Value::Text}};
    if (tag == "table") {
        return table;
    }
    if (tag == "td" || tag == "th") {
        return cell;
    }
    if (tag == "img") {
        return image;
    }
    if (tag == "a") {
        return link;
    }
    if (tag == "br") {
        return none;
    }
    return block;
}

// Expects a lower-case name. A tag that is not listed here loses only its markup: Clean goes on
// with the text inside it, so "<font>Total</font>" becomes "Total".
bool IsAllowedTag(std::string_view tag) {
    static const std::set<std::string_view> tags = {
        "a",     "b",     "br",  "div",   "em", "h1",    "h2",    "h3",   "h4",
        "hr",    "i",     "img", "li",    "ol", "p",     "small", "span", "strong",
        "table", "tbody", "td",  "tfoot", "th", "thead", "tr",    "u",    "ul"};
    return tags.count(tag) > 0;
}

// These elements have no end tag, so Clean must not put them on its stack; otherwise it would
// later write a "</br>" or "</img>".
bool IsVoid(std::string_view tag) {
    return tag == "br" || tag == "img" || tag == "hr";
}

// Elements whose content is not text to show: dropped with everything up to their end tag.
bool DropsContent(std::string_view tag) {
    // Removing just the tags of these would leave their content behind as visible text, for
    // example the rules of a style element or the source of a script.
    static const std::set<std::string_view> tags = {
        "script",   "style",     "iframe", "object", "embed", "frame", "frameset", "noscript",
        "template", "textarea",  "title",  "select", "svg",   "math",  "xmp",      "noembed",
        "noframes", "plaintext", "head",   "applet", "audio", "video"};
    return tags.count(tag) > 0;
}

// The colon, hyphen and underscore keep a prefixed name in one piece: "<o:p>" is read as "o:p",
// which is not allowed, and not as an "o" followed by an attribute. CleanStyle also builds on this
// set for its plain values.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Appends one code point as one to four bytes: 0xE9 gives C3 A9, 0x20AC gives E2 82 AC and 0x1F600
// gives F0 9F 98 80. Zero, surrogates and numbers above 0x10FFFF have no valid form here and
// become the replacement character U+FFFD.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Character references in an attribute value, as a mail program reads them: "java&#115;cript:"
// must be checked as "javascript:".
std::string DecodeReferences(std::string_view text) {
    static const std::pair<std::string_view, std::string_view> named[] = {
        {"amp", "&"},         {"lt", "<"},    {"gt", ">"},   {"quot", "\""},   {"apos", "'"},
        {"nbsp", "\xC2\xA0"}, {"colon", ":"}, {"tab", "\t"}, {"newline", "\n"}};
    std::string out;
    // Decodes a single time: "&amp;lt;" yields "&lt;", because the scan goes on after the replaced
    // reference and does not look at its own output again.
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '&') {
            out.push_back(text[at++]);
            continue;
        }
        std::size_t end = at + 1;
        if (end < text.size() && text[end] == '#') {
            const bool hex =
                end + 1 < text.size() && (text[end + 1] == 'x' || text[end + 1] == 'X');
            end += hex ? 2 : 1;
            std::uint32_t code = 0;
            const std::size_t digits = end;
            // Builds the number digit by digit: "&#115;" runs through 1, 11 and 115, which is 's',
            // and "&#x73;" gives the same with 7 * 16 + 3. The limit on code ends the loop as soon
            // as the value leaves the Unicode range, so 32 bits cannot overflow however many
            // digits follow; AppendUtf8 then writes U+FFFD.
            while (end < text.size() && code <= 0x10FFFF &&
                   (hex ? Engine::HexDigitValue(text[end]) >= 0
                        : (text[end] >= '0' && text[end] <= '9'))) {
                code = code * (hex ? 16 : 10) +
                       static_cast<std::uint32_t>(hex ? Engine::HexDigitValue(text[end])
                                                      : text[end] - '0');
                ++end;
            }
            // Without a single digit, as in "&#;", there is no reference and the '&' is copied as
            // plain text below. The closing semicolon is optional.
            if (end > digits) {
                AppendUtf8(out, code);
                at = end < text.size() && text[end] == ';' ? end + 1 : end;
                continue;
            }
        } else {
            bool replaced = false;
            // Matches the name as a prefix, regardless of case and with or without the semicolon,
            // so "javascript&colon;x" and "javascript&colonx" both show their colon to the scheme
            // check. A name that is not in the table stays as written.
            for (const auto& [name, value] : named) {
                if (Engine::EqualsIgnoringCase(text.substr(at + 1, name.size()), name)) {
                    out += value;
                    at += 1 + name.size();
                    at += at < text.size() && text[at] == ';' ? 1 : 0;
                    replaced = true;
                    break;
                }
            }
            if (replaced) {
                continue;
            }
        }
        out.push_back(text[at++]);
    }
    return out;
}

bool HasSchemeOf(std::string_view url, std::initializer_list<std::string_view> schemes) {
    // Blanks or control characters anywhere would let a mail program read another scheme.
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; })) {
        return false;
    }
    return std::any_of(schemes.begin(), schemes.end(), [url](std::string_view scheme) {
        return url.size() > scheme.size() &&
               Engine::EqualsIgnoringCase(url.substr(0, scheme.size()), scheme);
    });
}

// Declarations that only space and colour the text; anything that could move an element over
// the server's own lines (position, negative margins) or load something (url()) goes.
std::string CleanStyle(std::string_view style) {
    static const std::set<std::string_view> properties = {
        "padding",          "padding-top", "padding-bottom", "padding-left", "padding-right",
        "margin",           "margin-top",  "margin-bottom",  "margin-left",  "margin-right",
        "text-align",       "font-weight", "font-style",     "font-size",    "color",
        "background-color", "width",       "max-width",      "border",       "vertical-align",
        "text-decoration"};
    std::string out;
    for (const std::string_view declaration : Engine::SplitText(style, ';')) {
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        // The name is lowered and stripped of blanks before the lookup, and this normalised form
        // is also what gets written, so the text that was checked and the text that goes out are
        // the same.
        std::string name = Engine::ToLowerAscii(declaration.substr(0, colon));
        name.erase(std::remove_if(name.begin(), name.end(), IsSpace), name.end());
        std::string_view value = declaration.substr(colon + 1);
        while (!value.empty() && IsSpace(value.front())) {
            value.remove_prefix(1);
        }
        while (!value.empty() && IsSpace(value.back())) {
            value.remove_suffix(1);
        }
        // Parentheses, quotes, slashes and backslashes are not in this set, which rules out url(),
        // CSS comments and escapes in one go. It also drops harmless values such as "rgb(1,2,3)"
        // or "red !important"; colours have to come as names or in the '#' form.
        const bool plain = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
            return IsNameCharacter(c) || c == ' ' || c == '#' || c == '.' || c == ',' || c == '%';
        });
        // The test for plain stands before value.front() because an empty value is never plain,
        // and front() on an empty view is undefined. The two minus checks catch "-5px" and "0
        // -5px", while a hyphen inside a word, as in "line-through", passes.
        if (properties.count(name) == 0 || !plain || value.front() == '-' ||
            value.find(" -") != std::string_view::npos) {
            continue;
        }
        out += name + ": " + std::string(value) + ";";
    }
    return out;
}

// Returns the value to write, or an empty string when it is refused. For kinds other than Text,
// Write leaves out an attribute whose value comes back empty. Text is returned unchanged and
// relies on the escaping in Write.
std::string CleanValue(Value kind, const std::string& value) {
    switch (kind) {
        case Value::Text:
            return value;
        case Value::Number: {
            // Takes one to five digits with an optional percent sign: "100%" and "640" pass, while
            // "%", "12px" and "123456" are refused.
            const bool percent = !value.empty() && value.back() == '%';
            const std::string_view digits(value.data(), value.size() - (percent ? 1 : 0));
            const bool ok = !digits.empty() && digits.size() <= 5 &&
                            std::all_of(digits.begin(), digits.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
            return ok ? value : std::string();
        }
        // One word list serves both align and valign, so "top" is accepted in either attribute.
        // The lower-case form is returned.
        case Value::Align: {
            const std::string lower = Engine::ToLowerAscii(value);
            for (const char* allowed :
                 {"left", "right", "center", "justify", "top", "middle", "bottom"}) {
                if (lower == allowed) {
                    return lower;
                }
            }
            return {};
        }
        case Value::Style:
            return CleanStyle(value);
        // Links may use mailto and pictures may use cid, which refers to a part of the same mail;
        // neither scheme is accepted for the other kind. Relative addresses are refused, as they
        // carry no scheme.
        case Value::Link:
            return HasSchemeOf(value, {"http://", "https://", "mailto:"}) ? value : std::string();
        case Value::Picture:
            return HasSchemeOf(value, {"http://", "https://", "cid:"}) ? value : std::string();
    }
    return {};
}

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;  // names lower case, decoded
    std::size_t end = 0;                                          // just past '>'
};

// The tag starting at `at` (a '<'), or none when the text there is not a whole tag.
std::optional<Tag> ReadTag(std::string_view html, std::size_t at) {
    Tag tag;
    std::size_t i = at + 1;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < html.size() && IsNameCharacter(html[i])) {
        ++i;
    }
    // A tag name has to start with a letter, so "a < b" or "<3" is not a tag and Clean shows its
    // '<' as text.
    if (i == nameStart || !((html[nameStart] >= 'a' && html[nameStart] <= 'z') ||
                            (html[nameStart] >= 'A' && html[nameStart] <= 'Z'))) {
        return std::nullopt;
    }
    tag.name = Engine::ToLowerAscii(html.substr(nameStart, i - nameStart));
    // Reads one attribute per round until '>' is found. If the input ends first, the result is
    // none, so a tag cut off in the middle never reaches the output as markup.
    for (;;) {
        // A slash counts as a separator like a blank, so "<br/>" and "<br />" both read as a plain
        // br.
        while (i < html.size() && (IsSpace(html[i]) || html[i] == '/')) {
            ++i;
        }
        if (i >= html.size()) {
            return std::nullopt;
        }
        if (html[i] == '>') {
            tag.end = i + 1;
            return tag;
        }
        const std::size_t attributeStart = i;
        while (i < html.size() && !IsSpace(html[i]) && html[i] != '>' && html[i] != '=' &&
               html[i] != '/') {
            ++i;
        }
        std::string name = Engine::ToLowerAscii(html.substr(attributeStart, i - attributeStart));
        while (i < html.size() && IsSpace(html[i])) {
            ++i;
        }
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && IsSpace(html[i])) {
                ++i;
            }
            // A quoted value runs to the same quote character, so it may hold a '>' as in
            // title="a>b". Stopping at the first '>' would turn the rest of the value into text.
            // Without a closing quote the tag is not whole.
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const std::size_t close = html.find(html[i], i + 1);
                if (close == std::string_view::npos) {
                    return std::nullopt;
                }
                value = DecodeReferences(html.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < html.size() && !IsSpace(html[i]) && html[i] != '>') {
                    ++i;
                }
                value = DecodeReferences(html.substr(valueStart, i - valueStart));
            }
        }
        // A stray '=' gives an empty name. Its value has been consumed by now, so the loop has
        // moved on and the pair can be dropped.
        if (!name.empty()) {
            tag.attributes.emplace_back(std::move(name), std::move(value));
        }
    }
}

// Writes the start tag from the parsed form; no raw input is copied into it. The values were
// decoded by ReadTag, so they have to be escaped again before they go between the quotes.
std::string Write(const Tag& tag) {
    std::string out = "<" + tag.name;
    const std::vector<AllowedAttribute>& allowed = AttributesOf(tag.name);
    std::set<std::string> written;
    for (const auto& [name, value] : tag.attributes) {
        // A structured binding cannot be captured by every compiler the web build uses.
        const std::string& attribute = name;
        const auto match =
            std::find_if(allowed.begin(), allowed.end(),
                         [&attribute](const AllowedAttribute& a) { return a.name == attribute; });
        if (match == allowed.end() || !written.insert(name).second) {
            continue;
        }
        const std::string clean = CleanValue(match->value, value);
        // An empty Text value is kept because it can carry meaning, as alt="" does for a
        // decorative picture.
        if (!clean.empty() || match->value == Value::Text) {
            out += " " + name + "=\"" + Engine::HtmlText::Escape(clean) + "\"";
        }
    }
    return out + ">";
}

}  // namespace

std::string MailHtml::Clean(std::string_view html) {
    std::string out;
    std::vector<std::string> open;
    std::size_t at = 0;
    while (at < html.size()) {
        const char c = html[at];
        // A '>' met here lies outside every tag, so it is written as a reference.
        if (c == '>') {
            out += "&gt;";
            ++at;
            continue;
        }
        // Text is copied as it stands, including '&', so references the input already holds are
        // not escaped a second time.
        if (c != '<') {
            out.push_back(c);
            ++at;
            continue;
        }
        if (html.substr(at, 4) == "<!--") {
            // An unclosed comment would swallow everything after the body.
            const std::size_t end = html.find("-->", at + 4);
            at = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        // Drops a doctype or processing instruction up to its '>'. The comment case has to come
        // first, because a comment may contain a '>' before its real end.
        if (at + 1 < html.size() && (html[at + 1] == '!' || html[at + 1] == '?')) {
            const std::size_t end = html.find('>', at);
            at = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        // When there is no whole tag, only the '<' is consumed and written as a reference; the
        // characters after it are scanned again as ordinary input.
        const std::optional<Tag> tag = ReadTag(html, at);
        if (!tag) {
            out += "&lt;";
            ++at;
            continue;
        }
        at = tag->end;
        if (!tag->closing && DropsContent(tag->name)) {
            // Skips to the matching end tag, or to the end when there is none.
            const std::string lower = Engine::ToLowerAscii(html.substr(at));
            // The search runs on a lowered copy because tag->name is lower case while the end tag
            // may be "</SCRIPT>". Lowering ASCII keeps the length, so a position in the copy plus
            // at is valid in html.
            const std::size_t end = lower.find("</" + tag->name);
            at = end == std::string::npos ? html.size() : at + end;
            const std::size_t close = html.find('>', at);
            at = close == std::string_view::npos ? html.size() : close + 1;
            continue;
        }
        if (!IsAllowedTag(tag->name)) {
            continue;
        }
        if (tag->closing) {
            // Searches from the innermost element outwards. An end tag without an open partner is
            // dropped, so a lone "</table>" in the input cannot close an element that the
            // surrounding document opened.
            const auto it = std::find(open.rbegin(), open.rend(), tag->name);
            if (it == open.rend()) {
                continue;
            }
            // Elements left open inside it close with it.
            const auto count = static_cast<std::size_t>(std::distance(open.rbegin(), it)) + 1;
            // The count was taken beforehand because pop_back invalidates the iterator. For
            // "<b><i>x</b>" the stack is b, i and the count 2, which writes "</i></b>"; an "</i>"
            // that follows finds no partner and is dropped.
            for (std::size_t i = 0; i < count; ++i) {
                out += "</" + open.back() + ">";
                open.pop_back();
            }
            continue;
        }
        out += Write(*tag);
        if (!IsVoid(tag->name)) {
            open.push_back(tag->name);
        }
    }
    // Closes what the input left open, innermost first, so that text placed after the result does
    // not end up inside one of its elements.
    while (!open.empty()) {
        out += "</" + open.back() + ">";
        open.pop_back();
    }
    return out;
}

}  // namespace KorvanServer
