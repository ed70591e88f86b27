/*
 * Turns label text into styled runs in one left-to-right pass. Parse gathers plain characters in a
 * pending string, and at each recognised tag Append flushes them under the depths in force before
 * that tag changes them. Strip joins the text of the same runs, so both agree on what counts as a
 * tag.
 */
#include "platform/ui/Markup.h"

namespace Engine::Markup {
namespace {

struct Tag {
    std::string_view text;
    bool bold;
    bool opens;
};

constexpr Tag kTags[] = {
    {"[b]", true, true}, {"[/b]", true, false}, {"[s]", false, true}, {"[/s]", false, false}};

// A tag cut off by the end of the text, such as "[b", compares unequal and stays text. The
// position must not exceed the text size, or substr throws.
const Tag* TagAt(std::string_view text, std::size_t position) {
    for (const Tag& tag : kTags) {
        if (text.substr(position, tag.text.size()) == tag.text) {
            return &tag;
        }
    }
    return nullptr;
}

// Clears pending once stored, so consecutive tags add no empty runs. In "a[b][/b]c" both pieces
// are plain and merge into one run "ac".
void Append(std::vector<MarkupRun>& runs, std::string& pending, int boldDepth, int struckDepth) {
    if (pending.empty()) {
        return;
    }
    const bool bold = boldDepth > 0;
    const bool struck = struckDepth > 0;
    if (!runs.empty() && runs.back().bold == bold && runs.back().struck == struck) {
        runs.back().text += pending;
    } else {
        runs.push_back({pending, bold, struck});
    }
    pending.clear();
}

}  // namespace

std::vector<MarkupRun> Parse(std::string_view text) {
    std::vector<MarkupRun> runs;
    std::string pending;
    int boldDepth = 0;
    int struckDepth = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        const Tag* tag = text[position] == '[' ? TagAt(text, position) : nullptr;
        if (!tag) {
            pending += text[position++];
            continue;
        }
        Append(runs, pending, boldDepth, struckDepth);
        // Depths are counters, not flags: after "[b][b]x[/b]" the bold depth is still 1, so
        // following text stays bold.
        int& depth = tag->bold ? boldDepth : struckDepth;
        if (tag->opens) {
            ++depth;
        } else if (depth > 0) {
            --depth;
        }
        position += tag->text.size();
    }
    Append(runs, pending, boldDepth, struckDepth);
    return runs;
}

std::string Strip(std::string_view text) {
    std::string plain;
    for (const MarkupRun& run : Parse(text)) {
        plain += run.text;
    }
    return plain;
}

}  // namespace Engine::Markup
