#pragma once
// How dynamic variables read and write their typed values as text, in the C locale's notation.

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"

namespace Dvar {

class DVarParsing {
public:
    // "true" or "false" in any letter case, blanks around allowed.
    [[nodiscard]] static std::optional<bool> ParseBool(std::string_view text);
    // An optional sign and decimal digits within the 32-bit range, blanks around allowed.
    [[nodiscard]] static std::optional<int> ParseInt(std::string_view text);
    // An optional sign, digits with an optional "." fraction and an optional exponent.
    [[nodiscard]] static std::optional<float> ParseFloat(std::string_view text);
    // "#" and 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB, RRGGBBAA), or a colour name such as
    // "red" or "lightblue" in any letter case.
    [[nodiscard]] static std::optional<Engine::Color> ParseColor(std::string_view text);

    // The shortest text that reads back as the same float.
    [[nodiscard]] static std::string FormatFloat(float value);
    // "#RRGGBBAA" in upper-case hex.
    [[nodiscard]] static std::string FormatColor(const Engine::Color& value);
};

}  // namespace Dvar
