#pragma once
// Rewrites a pattern in ECMAScript/.NET syntax into PCRE2 syntax where the two differ in
// spelling, keeping a map back to the original offsets for error messages.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::detail {

struct TranslatedPattern {
    std::string text;
    // For every byte of `text`, and one past its end, the offset in the original pattern.
    std::vector<std::size_t> sourceOffsets;

    [[nodiscard]] std::size_t SourceOffset(std::size_t translatedOffset) const;
};

// `\uXXXX` and `\u{X...}` become `\x{...}`; a high and low surrogate escape in a row become one
// code point, since UTF-8 has no surrogates. Everything else is passed through unchanged.
[[nodiscard]] TranslatedPattern TranslatePattern(std::string_view pattern);

}  // namespace Engine::detail
