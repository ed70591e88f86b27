#pragma once
// The inline markup of labels: [b]...[/b] prints bold and [s]...[/s] strikes through. Tags nest
// and may overlap; an unclosed tag runs to the end of the text, a closing tag without an opening
// one is dropped, and any other text in brackets prints as written.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct MarkupRun {
    std::string text;
    bool bold = false;
    bool struck = false;

    bool operator==(const MarkupRun&) const = default;
};

namespace Markup {

// The text in runs of one style; empty runs are left out and neighbours of equal style merged.
[[nodiscard]] std::vector<MarkupRun> Parse(std::string_view text);
// The text as printed, without its tags.
[[nodiscard]] std::string Strip(std::string_view text);

}  // namespace Markup
}  // namespace Engine
