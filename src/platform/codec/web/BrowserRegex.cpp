/*
 * Implements Regex on JavaScript RegExp objects, which live in a table on Module and are known to
 * C++ only by their index. Compile fills a slot and Regex::Impl owns it until its destructor
 * clears it. Searches split the subject into stretches, run the script on one after another and
 * shift the resulting offsets back to the whole subject. Replacement takes the same split, but
 * gets each stretch back as a heap string that C++ must free.
 */
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/codec/Regex.h"
#include "platform/codec/detail/Utf8Character.h"
#include "platform/log/Log.h"

// The browser's regular expressions: the page's own ECMAScript engine compiles and matches,
// UTF-8 subjects and byte offsets are translated on the way; a subject is matched stretch by
// stretch of well-formed UTF-8, so invalid bytes match nothing and stay as they are. `\s` is
// narrowed to ASCII white space as on the desktop; a pattern the Unicode mode refuses (a needless
// escape such as `\_`) is compiled in the legacy mode instead.

// clang-format off
EM_JS(int, korvan_regex_compile, (const char* source, int ignoreCase, char* error, int errorSize), {
    const table = Module.korvanRegexes || (Module.korvanRegexes = []);
    const text = UTF8ToString(source);
    // No backslash may stand in this script's text, so the escapes are made from their code.
    const slash = String.fromCharCode(92);
    const spaces = ["t", "n", "v", "f", "r"].map((c) => slash + c).join("") + " ";
    let narrowed = "";
    let inClass = false;
    for (let i = 0; i < text.length; ++i) {
        // Walks the pattern by UTF-16 unit, tracking whether it is inside a character class,
        // because `\s` needs a different spelling there.
        const c = text[i];
        if (c === slash && i + 1 < text.length) {
            const next = text[i + 1];
            if (next === "s") {
                // Inside a class the bare characters are spliced in, so `[\s,]` stays one class;
                // outside they need brackets of their own, so that `\s+` repeats the whole set.
                narrowed += inClass ? spaces : "[" + spaces + "]";
            } else if (next === "S" && !inClass) {
                // Only outside a class: a negated set cannot be spliced into another class as a
                // list of characters, so there `\S` keeps the engine's meaning.
                narrowed += "[^" + spaces + "]";
            } else {
                // Copying both characters keeps an escaped bracket from changing `inClass`, and
                // the `s` after an escaped backslash from being taken for `\s`.
                narrowed += c + next;
            }
            ++i;
            continue;
        }
        if (c === "[") inClass = true;
        else if (c === "]") inClass = false;
        narrowed += c;
    }
    const flags = ignoreCase ? "i" : "";
    let compiled = null;
    let reason = "";
    for (const mode of ["u", ""]) {
        try {
            // Two forms of one pattern: `find` has the "g" flag so that exec honours lastIndex and
            // replace covers every match, while `whole` is anchored. Its group keeps the anchors
            // around all alternatives: without it, `^a|b$` would accept "ax".
            compiled = {
                find: new RegExp(narrowed, "gd" + flags + mode),
                whole: new RegExp("^(?:" + narrowed + ")$", "d" + flags + mode),
            };
            break;
        } catch (e) {
            // The Unicode mode is tried first and its message is the one kept, even when the
            // legacy mode fails with another.
            if (!reason) reason = String(e.message);
        }
    }
    if (!compiled) {
        // Writes at most `errorSize` bytes with the terminator, so a longer message is cut.
        stringToUTF8(reason, error, errorSize);
        return -1;
    }
    table.push(compiled);
    return table.length - 1;
});

// Clears the slot but does not remove it: removal would shift the indexes that other live regexes
// hold.
EM_JS(void, korvan_regex_free, (int id), {
    if (Module.korvanRegexes) Module.korvanRegexes[id] = null;
});

// The added empty alternative makes the pattern match the empty string, so exec returns an array
// with an entry for every group, used or not: `(a)(b)?` gives length 3, hence 2 groups.
EM_JS(int, korvan_regex_group_count, (int id), {
    const re = Module.korvanRegexes[id].find;
    return new RegExp(re.source + "|", re.flags).exec("").length - 1;
});

// Finds from byte `start` (or matches the whole subject) and writes each group's byte offsets
// into `offsets` (start and end, -1 for a group that took no part; the match indices of the
// "d" flag); 1 on a match.
EM_JS(int, korvan_regex_exec, (int id, const char* subject, int length, int start, int whole,
                               int* offsets, int groups), {
    const compiled = Module.korvanRegexes[id];
    const bytes = HEAPU8.subarray(subject, subject + length);
    const text = new TextDecoder().decode(bytes);
    const encoder = new TextEncoder();
    const byteLength = (s) => encoder.encode(s).length;
    const re = whole ? compiled.whole : compiled.find;
    re.lastIndex = whole ? 0 : new TextDecoder().decode(bytes.subarray(0, start)).length;
    const m = re.exec(text);
    if (!m) return 0;
    const indexOf = m.indices;
    for (let g = 0; g <= groups; ++g) {
        // A group that took no part has an undefined entry here.
        const span = indexOf[g];
        // JavaScript counts UTF-16 units, so the text before the index is encoded again to get
        // bytes: after "é", index 1 becomes byte 2. HEAP32 is indexed by int, hence the address
        // divided by four.
        HEAP32[(offsets >> 2) + 2 * g] = span ? byteLength(text.slice(0, span[0])) : -1;
        HEAP32[(offsets >> 2) + 2 * g + 1] = span ? byteLength(text.slice(0, span[1])) : -1;
    }
    return 1;
});

// Every match replaced, the replacement read as the desktop reads it.
EM_JS(char*, korvan_regex_replace, (int id, const char* subject, int length,
                                    const char* replacement), {
    const re = Module.korvanRegexes[id].find;
    const text = new TextDecoder().decode(HEAPU8.subarray(subject, subject + length));
    const template = UTF8ToString(replacement);
    const out = text.replace(re, function() {
        // The callback receives the match, its groups, the offset, the whole text and, only if the
        // pattern has named groups, an object with them. Taking that object off first puts the
        // offset second from the end in both cases.
        const args = Array.prototype.slice.call(arguments);
        const hasNamed = typeof args[args.length - 1] === "object";
        const named = hasNamed ? args.pop() : undefined;
        const whole = args[0];
        const offset = args[args.length - 2];
        const groups = args.slice(0, args.length - 2);
        const count = groups.length - 1;
        const group = (n) => (groups[n] === undefined ? "" : groups[n]);
        let result = "";
        for (let i = 0; i < template.length; ++i) {
            const c = template[i];
            const kind = template[i + 1];
            // A dollar at the very end has nothing to select and stays literal.
            if (c !== "$" || kind === undefined) { result += c; continue; }
            if (kind === "$") { result += "$"; ++i; continue; }
            if (kind === "&") { result += whole; ++i; continue; }
            if (kind === "`") { result += text.slice(0, offset); ++i; continue; }
            if (kind === "'") { result += text.slice(offset + whole.length); ++i; continue; }
            if (kind === "{" || kind === "<") {
                const close = template.indexOf(kind === "{" ? "}" : ">", i + 2);
                if (close < 0) { result += c; continue; }
                const name = template.slice(i + 2, close);
                let value;
                // A number above the group count leaves `value` undefined, which is what makes the
                // dollar literal below; an unused group gives an empty string instead.
                if (kind === "{" && name.length <= 5 && name.split("").every((d) => d >= "0" && d <= "9")) {
                    if (Number(name) <= count) value = group(Number(name));
                } else if (name && named && Object.prototype.hasOwnProperty.call(named, name)) {
                    value = named[name] === undefined ? "" : named[name];
                }
                // Only the dollar is output; the loop then copies the brace and the name as
                // ordinary text.
                if (value === undefined) { result += c; continue; }
                result += value;
                i = close;
                continue;
            }
            if (kind >= "0" && kind <= "9") {
                const two = template[i + 2];
                // Two digits win only if that group exists: with one group, `$12` inserts group 1
                // followed by a literal 2, and with twelve groups it inserts group 12.
                if (two >= "0" && two <= "9" && Number(kind + two) <= count) {
                    result += group(Number(kind + two));
                    i += 2;
                    continue;
                }
                if (Number(kind) <= count) { result += group(Number(kind)); ++i; continue; }
            }
            result += c;
        }
        return result;
    });
    const size = lengthBytesUTF8(out) + 1;
    const buffer = _malloc(size);
    stringToUTF8(out, buffer, size);
    return buffer;
});
// clang-format on

namespace Engine {

// Owns one slot of the script's table. Copying is deleted because two owners would both clear the
// slot, the first of them while the other still used it.
struct Regex::Impl {
    std::string pattern;
    int id = -1;
    std::size_t groupCount = 0;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { korvan_regex_free(id); }
};

namespace {

// Byte offsets of each group of the match in `subject` (well-formed UTF-8); -1 where a group
// took no part, none without a match.
std::vector<int> Exec(int id, std::size_t groups, std::string_view subject, std::size_t start,
                      bool whole) {
    // One start and end pair for each group plus one for the whole match, so with `groups` 0 the
    // script writes just the match's own pair.
    std::vector<int> offsets(2 * (groups + 1), -1);
    const int matched = korvan_regex_exec(id, subject.data(), static_cast<int>(subject.size()),
                                          static_cast<int>(start), whole ? 1 : 0, offsets.data(),
                                          static_cast<int>(groups));
    if (matched == 0) {
        // An empty vector is how callers tell no match from a match whose groups are -1.
        offsets.clear();
    }
    return offsets;
}

struct Stretch {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The subject's stretches of well-formed UTF-8, the last one possibly empty.
std::vector<Stretch> ValidStretches(std::string_view subject) {
    // Splits at each ill-formed part: "a", an invalid byte and "b" give {0, 1} and {2, 3}.
    std::vector<Stretch> stretches;
    std::size_t begin = 0;
    std::size_t at = 0;
    while (at < subject.size()) {
        const detail::Utf8Character character = detail::Utf8CharacterAt(subject, at);
        if (!character.valid) {
            // Skips the empty stretch that a leading invalid byte, or two in a row, would
            // otherwise produce.
            if (at > begin) {
                stretches.push_back({begin, at});
            }
            begin = at + character.length;
        }
        at += character.length;
    }
    // Added even when empty, so an empty subject still has one stretch on which a pattern such as
    // `a*` can match.
    stretches.push_back({begin, subject.size()});
    return stretches;
}

// The first match at or after byte `start`, offsets into the whole subject.
std::vector<int> FindFrom(int id, std::size_t groups, std::string_view subject, std::size_t start) {
    for (const Stretch& stretch : ValidStretches(subject)) {
        // A stretch that ends exactly at `start` is still tried, since an empty match is possible
        // there.
        if (stretch.end < start) {
            continue;
        }
        // The script counts from the beginning of the stretch: for a stretch at byte 2, a `start`
        // of 5 becomes 3, and one before the stretch becomes 0.
        const std::size_t from = start > stretch.begin ? start - stretch.begin : 0;
        std::vector<int> offsets = Exec(
            id, groups, subject.substr(stretch.begin, stretch.end - stretch.begin), from, false);
        if (!offsets.empty()) {
            for (int& offset : offsets) {
                // Moves real offsets to the whole subject but keeps -1, the mark of an unused
                // group.
                offset = offset < 0 ? offset : offset + static_cast<int>(stretch.begin);
            }
            return offsets;
        }
    }
    return {};
}

std::string Replaced(int id, std::string_view subject, std::string_view replacement) {
    // The script reads the replacement up to a zero byte, which a string_view need not have, so a
    // terminated copy is made.
    const std::string terminated(replacement);
    char* replaced = korvan_regex_replace(id, subject.data(), static_cast<int>(subject.size()),
                                          terminated.c_str());
    std::string out(replaced);
    // The script allocated this with the module's malloc and handed it over; it is released once
    // copied.
    std::free(replaced);
    return out;
}

}  // namespace

Regex::Regex(std::unique_ptr<Impl> compiled) : impl(std::move(compiled)) {}
// Defaulted here and not in the header, because destroying or replacing the unique_ptr needs the
// complete Impl.
Regex::Regex(Regex&& other) noexcept = default;
Regex& Regex::operator=(Regex&& other) noexcept = default;
Regex::~Regex() = default;

RegexCompileResult Regex::Compile(std::string_view pattern, RegexOptions options) {
    const std::string source(pattern);
    char reason[512] = {};
    const int id =
        korvan_regex_compile(source.c_str(), options.ignoreCase ? 1 : 0, reason, sizeof reason);
    if (id < 0) {
        RegexCompileResult failed;
        // The engine's message carries no position, so the offset is reported as 0 in the text and
        // in `errorOffset`.
        failed.error = std::string(reason) + " at offset 0";
        return failed;
    }
    auto compiled = std::make_unique<Impl>();
    compiled->pattern = source;
    compiled->id = id;
    compiled->groupCount = static_cast<std::size_t>(korvan_regex_group_count(id));
    RegexCompileResult result;
    // The constructor is private, so the Regex is made here and moved into the optional, which
    // could not call it.
    result.regex.emplace(Regex(std::move(compiled)));
    return result;
}

const Regex::Impl* Regex::Checked(const char* method) const {
    if (!impl) {
        Log::Error(std::string(method) +
                   ": this regex has been moved from; compile a new one with Regex::Compile()");
    }
    return impl.get();
}

bool Regex::Search(std::string_view subject) const {
    const Impl* compiled = Checked("Regex::Search()");
    // Asks for no groups, as only the existence of a match counts.
    return compiled != nullptr && !FindFrom(compiled->id, 0, subject, 0).empty();
}

bool Regex::FullMatch(std::string_view subject) const {
    const Impl* compiled = Checked("Regex::FullMatch()");
    const std::vector<Stretch> stretches = ValidStretches(subject);
    // Any invalid byte rules out a full match: one at the front leaves a single stretch that does
    // not begin at 0, and one elsewhere leaves at least two stretches.
    return compiled != nullptr && stretches.size() == 1 && stretches[0].begin == 0 &&
           !Exec(compiled->id, 0, subject, 0, true).empty();
}

std::optional<RegexMatch> Regex::Find(std::string_view subject, std::size_t start) const {
    const Impl* compiled = Checked("Regex::Find()");
    // `start` may equal the subject's size, where an empty match can still be found.
    if (compiled == nullptr || start > subject.size()) {
        return std::nullopt;
    }
    const std::vector<int> offsets = FindFrom(compiled->id, compiled->groupCount, subject, start);
    if (offsets.empty()) {
        return std::nullopt;
    }
    RegexMatch match;
    match.position = static_cast<std::size_t>(offsets[0]);
    match.length = static_cast<std::size_t>(offsets[1] - offsets[0]);
    for (std::size_t group = 0; group <= compiled->groupCount; ++group) {
        // Group n has its start at 2n and its end at 2n + 1; both are -1 if it took no part.
        const int from = offsets[2 * group];
        const int to = offsets[2 * group + 1];
        match.groups.push_back(
            from < 0 ? std::nullopt
                     : std::optional<std::string>(subject.substr(
                           static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))));
    }
    return match;
}

std::string Regex::ReplaceAll(std::string_view subject, std::string_view replacement) const {
    const Impl* compiled = Checked("Regex::ReplaceAll()");
    if (compiled == nullptr) {
        return std::string(subject);
    }
    std::string out;
    // End of the part of the subject already written to `out`.
    std::size_t copied = 0;
    for (const Stretch& stretch : ValidStretches(subject)) {
        // The bytes between two stretches are the invalid ones; they are copied as they are and
        // never reach the script, whose decoder would turn them into replacement characters.
        out.append(subject.substr(copied, stretch.begin - copied));
        out += Replaced(compiled->id, subject.substr(stretch.begin, stretch.end - stretch.begin),
                        replacement);
        copied = stretch.end;
    }
    out.append(subject.substr(copied));
    return out;
}

const std::string& Regex::Pattern() const {
    // Static, so that the reference returned for a moved-from regex outlives the call.
    static const std::string none;
    const Impl* compiled = Checked("Regex::Pattern()");
    return compiled != nullptr ? compiled->pattern : none;
}

std::size_t Regex::GroupCount() const {
    const Impl* compiled = Checked("Regex::GroupCount()");
    return compiled != nullptr ? compiled->groupCount : 0;
}

}  // namespace Engine
