/*
 * Adapts the slider's track mapping to a bar of variable length: the value spans only the track
 * left free by the bar.
 */
#include "platform/ui/ScrollBar.h"

#include <algorithm>

#include "platform/reflect/FieldVisitor.h"

namespace Engine {

void ScrollBar::VisitFields(FieldVisitor& visitor) {
    Slider::VisitFields(visitor);
    visitor("barSize", barSize);
}

void ScrollBar::SetBarAndValue(float size, float newValue) {
    barSize = std::clamp(size, 0.0f, 1.0f);
    value = std::clamp(newValue, 0.0f, 1.0f);
    UpdateVisuals();
}

// With barSize 0.25, fraction 0.5 gives (0.5 - 0.125) / 0.75 = 0.5. Results beyond 0..1 are
// clamped by SetValue; a full bar gives 0.
float ScrollBar::ValueAtFraction(float fraction) const {
    // The pointer holds the middle of the bar.
    const float free = 1.0f - barSize;
    return free > 0 ? (fraction - barSize * 0.5f) / free : 0.0f;
}

std::pair<float, float> ScrollBar::ForegroundRange() const {
    const float start = value * (1.0f - barSize);
    return {start, start + barSize};
}

float ScrollBar::ThumbFraction() const {
    const auto [start, end] = ForegroundRange();
    return (start + end) * 0.5f;
}

}  // namespace Engine
