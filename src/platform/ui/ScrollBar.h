#pragma once
// A slider that shows a scroll view's position: its foreground is the visible part of the
// content (barSize of the track) and the value is where that part lies.

#include "platform/ui/Slider.h"

namespace Engine {

class ScrollBar : public Slider {
    KORVAN_OBJECT(ScrollBar, Slider)
public:
    // The visible part of the content, 0..1 of the track.
    float barSize = 1;

    // The slider's fields, then barSize.
    void VisitFields(FieldVisitor& visitor) override;

    // Shows a scroll position without raising onChange: the scroll view calls it.
    void SetBarAndValue(float size, float newValue);

protected:
    [[nodiscard]] float ValueAtFraction(float fraction) const override;
    [[nodiscard]] std::pair<float, float> ForegroundRange() const override;
    [[nodiscard]] float ThumbFraction() const override;
};

}  // namespace Engine
