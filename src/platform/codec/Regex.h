#pragma once
// A compiled regular expression written in ECMAScript/.NET syntax and matched on UTF-8 text:
// package rules rewrite item numbers with it, the e-mail window checks addresses. Compile once,
// match many times.
//
// Syntax notes: `\uXXXX` (and `\u{X...}`) escapes work everywhere, a surrogate pair of them
// meaning one code point; `\d`, `\w`, `\s` and `\b` are ASCII-only; `$` matches only at the very
// end of the subject; `[]` matches nothing and `[^]` any character. Subjects that are not valid
// UTF-8 are matched as far as they are valid: invalid bytes match nothing.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct RegexCompileResult;

struct RegexOptions {
    bool ignoreCase = false;
};

// One match: where it is (byte offsets into the subject) and its groups.
struct RegexMatch {
    std::size_t position = 0;
    std::size_t length = 0;
    // groups[0] is the whole match; a group that took no part in the match is empty.
    std::vector<std::optional<std::string>> groups;
};

class Regex {
public:
    // The error names PCRE2's reason and the byte offset in `pattern` as written.
    [[nodiscard]] static RegexCompileResult Compile(std::string_view pattern,
                                                    RegexOptions options = {});

    Regex(Regex&& other) noexcept;
    Regex& operator=(Regex&& other) noexcept;
    ~Regex();

    // True when the pattern matches anywhere in `subject`.
    [[nodiscard]] bool Search(std::string_view subject) const;
    // True when the pattern matches the whole of `subject`.
    [[nodiscard]] bool FullMatch(std::string_view subject) const;
    // The first match at or after byte `start`.
    [[nodiscard]] std::optional<RegexMatch> Find(std::string_view subject,
                                                 std::size_t start = 0) const;
    // Every match replaced. In `replacement`, `$1`..`$99` and `${1}` insert a group (the longest
    // group number that exists), `${name}` and `$<name>` a named group, `$&` or `$0` the match,
    // `` $` `` and `$'` the text before and after it, `$$` a dollar; any other `$` is literal.
    // After an empty match the search moves on by one character.
    [[nodiscard]] std::string ReplaceAll(std::string_view subject,
                                         std::string_view replacement) const;

    [[nodiscard]] const std::string& Pattern() const;
    // Capturing groups in the pattern, not counting the whole match.
    [[nodiscard]] std::size_t GroupCount() const;

private:
    struct Impl;
    explicit Regex(std::unique_ptr<Impl> compiled);
    // Null (and logged as misuse) for a moved-from regex.
    [[nodiscard]] const Impl* Checked(const char* method) const;

    std::unique_ptr<Impl> impl;
};

struct RegexCompileResult {
    std::optional<Regex> regex;
    std::string error;  // "<PCRE2's reason> at offset <n>", set when regex is empty
    std::size_t errorOffset = 0;

    explicit operator bool() const { return regex.has_value(); }
};

}  // namespace Engine
