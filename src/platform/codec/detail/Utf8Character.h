#pragma once
// One character of UTF-8 text, or one maximal ill-formed part of it (by Unicode's practice for
// replacing ill-formed UTF-8): how many bytes it takes and whether it is a character.

#include <cstddef>
#include <string_view>

namespace Engine::detail {

struct Utf8Character {
    std::size_t length = 1;
    bool valid = true;
};

// `index` must be inside `text`.
[[nodiscard]] Utf8Character Utf8CharacterAt(std::string_view text, std::size_t index);

}  // namespace Engine::detail
