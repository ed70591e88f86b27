/*
 * Converts colours to and from hex text: each pair of digits is a byte, divided by 255 on the way
 * in and multiplied back and rounded on the way out.
 */
#include "platform/math/Color.h"

#include <cmath>
#include <cstdio>

#include "platform/codec/AsciiText.h"

namespace Engine {
namespace {

int ToByte(float v) {
    // Out-of-range components saturate; 0.5 becomes 127.5 and rounds to 128, written as 80.
    const float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<int>(std::lround(clamped * 255.0f));
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    // Alpha starts at 1, so the seven-character form leaves it opaque.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = Engine::HexDigitValue(text[1 + i * 2]);
        const int lo = Engine::HexDigitValue(text[2 + i * 2]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b),
                  ToByte(a));
    return buffer;
}

}  // namespace Engine
