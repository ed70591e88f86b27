#pragma once
// Scalar helpers for interpolation, clamping and angles in degrees, shared by camera, drag and UI
// code so that every caller wraps and clamps the same way.

#include <cmath>

namespace Engine::MathUtil {

// The relative tolerance Approximately() uses when the caller names none.
inline constexpr float kDefaultTolerance = 1e-5f;

[[nodiscard]] constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}

[[nodiscard]] constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

// t is clamped to 0..1.
[[nodiscard]] constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

[[nodiscard]] constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Where value lies between a and b, clamped to 0..1; 0 when a == b, so a collapsed range never
// divides by zero.
[[nodiscard]] constexpr float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

// Wraps t into 0..length (length must be positive; 0 is returned otherwise).
[[nodiscard]] inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// The shortest signed turn from a to b, in degrees, in -180..180.
[[nodiscard]] inline float DeltaAngle(float a, float b) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

// Interpolates angles in degrees the shorter way round; t is clamped to 0..1. The result is not
// wrapped: LerpAngle(350, 10, 0.5) is 360.
[[nodiscard]] inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Moves current towards target by at most maxDelta, never past it.
[[nodiscard]] inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

// True when a and b differ by at most tolerance relative to the larger magnitude (and absolutely
// near zero).
[[nodiscard]] inline bool Approximately(float a, float b, float tolerance = kDefaultTolerance) {
    const float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= tolerance * scale;
}

// 1 for zero and positive values, -1 for negative ones.
[[nodiscard]] constexpr float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace Engine::MathUtil
