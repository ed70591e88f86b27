#pragma once
// A linear RGBA colour with components in 0..1; authored as "#RRGGBBAA".

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr bool operator==(const Color&) const = default;

    // "#RRGGBB" or "#RRGGBBAA" (alpha defaults to FF); empty when the text is not such a colour.
    [[nodiscard]] static std::optional<Color> FromHex(std::string_view text);
    [[nodiscard]] std::string ToHex() const;  // "#RRGGBBAA"

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace Engine
