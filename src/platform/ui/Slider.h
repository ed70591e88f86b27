#pragma once
// A value from 0 to 1 set by pressing or dragging along the widget on the slider's object (the
// track): the foreground widget fills the track up to the value and the thumb sits at it.

#include <utility>

#include <glm/vec2.hpp>

#include "platform/math/Rect.h"
#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/UiPointerHandler.h"

namespace Engine {

class Widget;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
KORVAN_ENUM_TABLE(SliderDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
                  {"TopToBottom", 3})

class Slider : public Component, public UiPointerHandler {
    KORVAN_OBJECT(Slider, Component)
public:
    Ref<Widget> foreground;
    Ref<SceneObject> thumb;
    SliderDirection direction = SliderDirection::LeftToRight;
    float value = 0;
    // More than 1: the value snaps to that many evenly spaced steps.
    int numberOfSteps = 0;
    Event<float> onChange;

    // enabled, foreground, thumb, direction, value, numberOfSteps.
    void VisitFields(FieldVisitor& visitor) override;

    [[nodiscard]] float GetValue() const { return value; }
    // Clamps and snaps the value, shows it and raises onChange when it changed.
    void SetValue(float newValue);
    // The widget on this object: the track the value runs along.
    [[nodiscard]] Widget* GetTrack() const;
    // Places the foreground and the thumb for the current value.
    void UpdateVisuals();

    void OnUiPress(bool isDown) override;
    void OnUiDrag(glm::vec2 delta) override;

protected:
    void OnEnable() override { UpdateVisuals(); }
    // Where the pointer is along the track, 0 at the start of the direction and 1 at its end.
    [[nodiscard]] float FractionUnderPointer() const;
    // The value a pointer at `fraction` of the track picks.
    [[nodiscard]] virtual float ValueAtFraction(float fraction) const { return fraction; }
    // The part of the track the foreground covers, as fractions from the start.
    [[nodiscard]] virtual std::pair<float, float> ForegroundRange() const { return {0.0f, value}; }
    // The fraction of the track where the thumb sits.
    [[nodiscard]] virtual float ThumbFraction() const { return value; }

private:
    [[nodiscard]] float Snap(float raw) const;
    [[nodiscard]] Rect TrackPart(const Rect& track, float from, float to) const;
};

}  // namespace Engine
