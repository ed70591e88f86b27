/*
 * Runs ECMAScript-style patterns on PCRE2. Compile() translates the pattern, compiles it and
 * stores the code with its group count in an Impl that is not changed afterwards. Each search
 * builds a Matcher, which holds the offsets of the latest match, and the result or replacement
 * text is read from those offsets. Public methods first go through Checked(), so a moved-from
 * Regex logs an error and gives a neutral answer. Positions are byte offsets into UTF-8 text.
 */
#include "platform/codec/Regex.h"

#include <cstdint>

// Must come before the include: it makes the plain pcre2_ names stand for the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/codec/detail/PatternTranslation.h"
#include "platform/log/Log.h"

namespace Engine {

// Owns the compiled code. Copying is deleted because two owners would free the same code twice;
// freeing a null code does nothing.
struct Regex::Impl {
    std::string pattern;
    pcre2_code* code = nullptr;
    std::size_t groupCount = 0;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { pcre2_code_free(code); }
};

namespace {

// ECMAScript meanings where PCRE2's defaults differ; no PCRE2_UCP, so `\d` stays ASCII.
constexpr std::uint32_t compileOptions = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF |
                                         PCRE2_DOLLAR_ENDONLY | PCRE2_ALLOW_EMPTY_CLASS |
                                         PCRE2_NEVER_BACKSLASH_C;

std::string ErrorMessage(int errorCode) {
    PCRE2_UCHAR buffer[256];
    // A negative result means PCRE2 could not supply a complete message, so the bare number is
    // reported.
    if (pcre2_get_error_message(errorCode, buffer, sizeof buffer) < 0) {
        return "PCRE2 error " + std::to_string(errorCode);
    }
    return reinterpret_cast<const char*>(buffer);
}

// Long patterns (the e-mail check has 905 characters) are cut short in log lines.
std::string Abbreviated(const std::string& pattern) {
    constexpr std::size_t shown = 60;
    // Up to 63 bytes are shown whole, since 60 bytes plus "..." would be no shorter.
    if (pattern.size() <= shown + 3) {
        return pattern;
    }
    std::size_t cut = shown;
    // Steps back over UTF-8 continuation bytes so that the cut does not split a character: if byte
    // 60 is the second byte of a character, the cut moves to 59.
    while (cut > 0 && (static_cast<unsigned char>(pattern[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return pattern.substr(0, cut) + "...";
}

struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

// One match attempt's outcome. Its own match data block means matching never changes the
// Regex, so one compiled pattern may serve several threads (the server's workers).
class Matcher {
public:
    // The match data is sized from the pattern, so it has room for the whole match and each group.
    // The text is only viewed and must outlive the Matcher.
    Matcher(const pcre2_code* compiled, std::string_view text)
        : code(compiled),
          subject(text),
          data(pcre2_match_data_create_from_pattern(compiled, nullptr)) {}

    // False on no match, and on PCRE2 giving up, which is logged.
    bool Run(std::size_t start, std::uint32_t options, const char* method,
             const std::string& pattern) {
        // An empty view may hold a null pointer, so an empty literal is passed in its place.
        const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.empty() ? "" : subject.data());
        const int rc = pcre2_match(code, text, subject.size(), start, options, data.get(), nullptr);
        if (rc >= 0) {
            return true;
        }
        // Other negative codes are errors, such as reaching a match limit. They are logged because
        // the caller sees the same false as for no match.
        if (rc != PCRE2_ERROR_NOMATCH) {
            Log::Error(std::string(method) + ": matching the pattern \"" + Abbreviated(pattern) +
                       "\" stopped early (" + ErrorMessage(rc) +
                       "); the subject counts as not matching");
        }
        return false;
    }

    // PCRE2 stores offsets in pairs: group 0 uses entries 0 and 1, group 1 uses 2 and 3. They have
    // meaning only after Run() returned true, and the next Run() overwrites them.
    [[nodiscard]] std::size_t Start(std::size_t group) const { return Vector()[2 * group]; }
    [[nodiscard]] std::size_t End(std::size_t group) const { return Vector()[2 * group + 1]; }
    // A group that took no part in the match is unset: "(a)|b" matching "b" leaves group 1 unset.
    // Group() then gives an empty view, so a replacement inserts nothing for it.
    [[nodiscard]] bool IsSet(std::size_t group) const { return Start(group) != PCRE2_UNSET; }
    [[nodiscard]] std::string_view Group(std::size_t group) const {
        return IsSet(group) ? subject.substr(Start(group), End(group) - Start(group))
                            : std::string_view();
    }
    [[nodiscard]] std::string_view Subject() const { return subject; }
    [[nodiscard]] const pcre2_code* Code() const { return code; }

private:
    [[nodiscard]] const PCRE2_SIZE* Vector() const { return pcre2_get_ovector_pointer(data.get()); }

    const pcre2_code* code;
    std::string_view subject;
    MatchData data;
};

// Moves past one whole UTF-8 character. At the end of the text it returns size + 1, which is what
// ends the loop in ReplaceAll() after an empty match there.
std::size_t NextCharacter(std::string_view text, std::size_t index) {
    ++index;
    while (index < text.size() && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80) {
        ++index;
    }
    return index;
}

// The longest group number of one or two digits at `at` that exists; `digits` gets its length.
std::optional<std::size_t> GroupNumberAt(std::string_view text, std::size_t at,
                                         std::size_t groupCount, std::size_t& digits) {
    auto isDigit = [&](std::size_t i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    if (!isDigit(at)) {
        return std::nullopt;
    }
    const auto first = static_cast<std::size_t>(text[at] - '0');
    if (isDigit(at + 1)) {
        const std::size_t both = first * 10 + static_cast<std::size_t>(text[at + 1] - '0');
        // With 12 groups "$12" means group 12; with 5 groups it means group 1 followed by a
        // literal "2". Zero is accepted too, so "$0" stands for the whole match.
        if (both <= groupCount) {
            digits = 2;
            return both;
        }
    }
    digits = 1;
    return first <= groupCount ? std::optional<std::size_t>(first) : std::nullopt;
}

// The group a `${...}` or `$<...>` reference names: digits (braces only) or a group name.
std::optional<std::size_t> NamedGroup(const Matcher& match, std::string_view name,
                                      bool numbersAllowed, std::size_t groupCount) {
    if (name.empty()) {
        return std::nullopt;
    }
    // Five digits at most keep the number far from overflow. Longer digit strings fall through to
    // the name lookup and find nothing, as a group name cannot start with a digit.
    if (numbersAllowed && name.size() <= 5 &&
        name.find_first_not_of("0123456789") == std::string_view::npos) {
        const std::size_t number = std::stoul(std::string(name));
        return number <= groupCount ? std::optional<std::size_t>(number) : std::nullopt;
    }
    // PCRE2 expects a terminated name, which a view into the replacement is not.
    const std::string terminated(name);
    const int number = pcre2_substring_number_from_name(
        match.Code(), reinterpret_cast<PCRE2_SPTR>(terminated.c_str()));
    return number >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(number))
                       : std::nullopt;
}

// Expands the `$` reference at `at`; returns how many replacement bytes it used, 0 if none.
std::size_t ExpandReference(std::string& out, std::string_view replacement, std::size_t at,
                            const Matcher& match, std::size_t groupCount) {
    // A "$" at the very end gets kind '\0' and reaches the default case, where no digit is found
    // and 0 is returned.
    const char kind = at + 1 < replacement.size() ? replacement[at + 1] : '\0';
    const std::string_view subject = match.Subject();
    switch (kind) {
        case '$':
            out.push_back('$');
            return 2;
        case '&':
            out.append(match.Group(0));
            return 2;
        case '`':
            out.append(subject.substr(0, match.Start(0)));
            return 2;
        case '\'':
            out.append(subject.substr(match.End(0)));
            return 2;
        case '{':
        case '<': {
            const std::size_t close = replacement.find(kind == '{' ? '}' : '>', at + 2);
            if (close == std::string_view::npos) {
                return 0;
            }
            const auto group = NamedGroup(match, replacement.substr(at + 2, close - at - 2),
                                          kind == '{', groupCount);
            if (!group) {
                return 0;
            }
            out.append(match.Group(*group));
            // Counts from the "$" through the closing bracket: for "${1}" at 0, close is 3 and 4
            // bytes are used.
            return close + 1 - at;
        }
        default: {
            std::size_t digits = 0;
            const auto group = GroupNumberAt(replacement, at + 1, groupCount, digits);
            if (!group) {
                return 0;
            }
            out.append(match.Group(*group));
            return 1 + digits;
        }
    }
}

void AppendReplacement(std::string& out, std::string_view replacement, const Matcher& match,
                       std::size_t groupCount) {
    std::size_t i = 0;
    while (i < replacement.size()) {
        const std::size_t used =
            replacement[i] == '$' ? ExpandReference(out, replacement, i, match, groupCount) : 0;
        // A "$" that starts no valid reference is copied as it stands, and scanning goes on with
        // the next byte, so "$x" stays "$x".
        if (used == 0) {
            out.push_back(replacement[i]);
            ++i;
        } else {
            i += used;
        }
    }
}

}  // namespace

Regex::Regex(std::unique_ptr<Impl> compiled) : impl(std::move(compiled)) {}
// The moves and the destructor are defined here because destroying an Impl needs its complete
// type. Moving leaves the source without an Impl, the state Checked() looks for.
Regex::Regex(Regex&& other) noexcept = default;
Regex& Regex::operator=(Regex&& other) noexcept = default;
Regex::~Regex() = default;

RegexCompileResult Regex::Compile(std::string_view pattern, RegexOptions options) {
    const detail::TranslatedPattern translated = detail::TranslatePattern(pattern);
    const std::uint32_t flags = compileOptions | (options.ignoreCase ? PCRE2_CASELESS : 0u);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.text.c_str()), translated.text.size(),
                      flags, &errorCode, &errorOffset, nullptr);
    if (code == nullptr) {
        RegexCompileResult failed;
        // PCRE2 reports an offset in the translated text; it is mapped back so that the message
        // points into the pattern the caller wrote.
        failed.errorOffset = translated.SourceOffset(errorOffset);
        failed.error = ErrorMessage(errorCode) + " at offset " + std::to_string(failed.errorOffset);
        return failed;
    }
    auto compiled = std::make_unique<Impl>();
    // The caller's own text is kept, not the translation, for Pattern() and for log lines.
    compiled->pattern = std::string(pattern);
    compiled->code = code;
    std::uint32_t groups = 0;
    // The count leaves out group 0, the whole match, so valid group numbers run from 0 to
    // groupCount inclusive.
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    compiled->groupCount = groups;
    RegexCompileResult result;
    result.regex.emplace(Regex(std::move(compiled)));
    return result;
}

// Logs and returns null for a moved-from Regex; each caller must test the result before using it.
const Regex::Impl* Regex::Checked(const char* method) const {
    if (!impl) {
        Log::Error(std::string(method) +
                   ": this regex has been moved from; compile a new one with Regex::Compile()");
    }
    return impl.get();
}

bool Regex::Search(std::string_view subject) const {
    const Impl* compiled = Checked("Regex::Search()");
    return compiled != nullptr &&
           Matcher(compiled->code, subject).Run(0, 0, "Regex::Search()", compiled->pattern);
}

// Anchoring both ends inside PCRE2 makes it try further alternatives: "a|ab" fully matches "ab",
// whereas an ordinary search would stop at "a" and a later length check would fail.
bool Regex::FullMatch(std::string_view subject) const {
    const Impl* compiled = Checked("Regex::FullMatch()");
    if (compiled == nullptr) {
        return false;
    }
    Matcher matcher(compiled->code, subject);
    // PCRE2 takes the end of a valid stretch before invalid UTF-8 as the end of the subject.
    return matcher.Run(0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, "Regex::FullMatch()",
                       compiled->pattern) &&
           matcher.End(0) == subject.size();
}

std::optional<RegexMatch> Regex::Find(std::string_view subject, std::size_t start) const {
    const Impl* compiled = Checked("Regex::Find()");
    // A start equal to the size is allowed, because a pattern may match empty at the end. The
    // whole subject is passed on with the start offset, so lookbehind still sees the text before
    // it and "^" does not match at a later start.
    if (compiled == nullptr || start > subject.size()) {
        return std::nullopt;
    }
    Matcher matcher(compiled->code, subject);
    if (!matcher.Run(start, 0, "Regex::Find()", compiled->pattern)) {
        return std::nullopt;
    }
    RegexMatch match;
    match.position = matcher.Start(0);
    match.length = matcher.End(0) - matcher.Start(0);
    // Entry 0 is the whole match. An unset group becomes nullopt, which keeps it apart from a
    // group that matched empty text.
    for (std::size_t group = 0; group <= compiled->groupCount; ++group) {
        match.groups.push_back(
            matcher.IsSet(group) ? std::optional<std::string>(matcher.Group(group)) : std::nullopt);
    }
    return match;
}

// `copied` marks how much of the subject is already in the output, and `searchFrom` where the next
// search begins. They differ after an empty match: replacing "x*" with "-" in "abc" gives
// "-a-b-c-", each skipped character being copied in the next round. If PCRE2 gives up midway,
// replacements made so far stay and the rest is copied unchanged.
std::string Regex::ReplaceAll(std::string_view subject, std::string_view replacement) const {
    const Impl* compiled = Checked("Regex::ReplaceAll()");
    if (compiled == nullptr) {
        return std::string(subject);
    }
    Matcher matcher(compiled->code, subject);
    std::string out;
    std::size_t copied = 0;
    std::size_t searchFrom = 0;
    while (searchFrom <= subject.size() &&
           matcher.Run(searchFrom, 0, "Regex::ReplaceAll()", compiled->pattern)) {
        const std::size_t start = matcher.Start(0);
        const std::size_t end = matcher.End(0);
        out.append(subject.substr(copied, start - copied));
        AppendReplacement(out, replacement, matcher, compiled->groupCount);
        copied = end;
        // Searching again from the end of an empty match would find the same match forever, so the
        // search moves one character on.
        searchFrom = end == start ? NextCharacter(subject, end) : end;
    }
    out.append(subject.substr(copied));
    return out;
}

const std::string& Regex::Pattern() const {
    // The method returns a reference, so the moved-from case needs a string that outlives the
    // call.
    static const std::string none;
    const Impl* compiled = Checked("Regex::Pattern()");
    return compiled != nullptr ? compiled->pattern : none;
}

std::size_t Regex::GroupCount() const {
    const Impl* compiled = Checked("Regex::GroupCount()");
    return compiled != nullptr ? compiled->groupCount : 0;
}

}  // namespace Engine
