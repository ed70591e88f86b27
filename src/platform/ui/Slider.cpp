/*
 * Maps a pointer position on a track to a value in 0..1 and draws that value back onto the track.
 * Presses and drags go through FractionUnderPointer, ValueAtFraction and SetValue, which snaps,
 * updates the visuals and then notifies. Both directions of the mapping respect the slider's
 * direction, so the foreground and thumb follow the pointer.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/Widget.h"

namespace Engine {
namespace {

bool IsHorizontal(SliderDirection direction) {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool IsInverted(SliderDirection direction) {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

}  // namespace

void Slider::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("foreground", foreground);
    visitor("thumb", thumb);
    visitor("direction", direction);
    visitor("value", value);
    visitor("numberOfSteps", numberOfSteps);
}

// With 5 steps the values lie 0.25 apart: 0.6 * 4 = 2.4 rounds to 2 and gives 0.5. One step or
// fewer means a continuous slider.
float Slider::Snap(float raw) const {
    const float clamped = std::clamp(raw, 0.0f, 1.0f);
    if (numberOfSteps <= 1) {
        return clamped;
    }
    const float steps = static_cast<float>(numberOfSteps - 1);
    return std::round(clamped * steps) / steps;
}

void Slider::SetValue(float newValue) {
    const float snapped = Snap(newValue);
    const bool changed = snapped != value;
    value = snapped;
    // The visuals are refreshed even when the value is unchanged, and before onChange, so
    // listeners see them up to date.
    UpdateVisuals();
    if (changed) {
        onChange.Invoke(value);
    }
}

Widget* Slider::GetTrack() const {
    return GetObject().GetComponent<Widget>();
}

Rect Slider::TrackPart(const Rect& track, float from, float to) const {
    if (IsInverted(direction)) {
        std::swap(from, to);
        from = 1.0f - from;
        to = 1.0f - to;
    }
    if (IsHorizontal(direction)) {
        return {track.x + track.width * from, track.y, track.width * (to - from), track.height};
    }
    return {track.x, track.y + track.height * from, track.width, track.height * (to - from)};
}

void Slider::UpdateVisuals() {
    const Widget* track = GetTrack();
    if (!track) {
        return;
    }
    const Rect rect = track->GetVirtualRect();
    // A foreground that is the track itself is left alone, since resizing it would change the
    // rectangle the next update measures from.
    if (foreground && foreground.Get() != track) {
        const auto [from, to] = ForegroundRange();
        foreground->SetVirtualRect(TrackPart(rect, from, to));
    }
    if (thumb) {
        const float at = ThumbFraction();
        // A part of zero length gives the point on the track's long axis; the halves below centre
        // the thumb across it.
        const Rect point = TrackPart(rect, at, at);
        const UiRoot* root = track->GetRoot();
        const glm::vec3 local = {point.x + point.width * 0.5f, point.y + point.height * 0.5f, 0};
        const glm::vec3 world = root ? root->GetTransform().TransformPoint(local) : local;
        const glm::vec3 current = thumb->transform.GetPosition();
        // The thumb keeps its own z, so its depth is not disturbed.
        thumb->transform.SetPosition({world.x, world.y, current.z});
    }
}

float Slider::FractionUnderPointer() const {
    const Widget* track = GetTrack();
    World* world = GetWorld();
    if (!track || !world || !track->GetRoot()) {
        return value;
    }
    const UiEventSystem* events = world->FindExtension<UiEventSystem>();
    const glm::vec2 screen =
        events ? events->GetLastPointerPosition() : Input::StateOf(*world).GetPointerPosition();
    const glm::vec2 point = track->GetRoot()->ScreenToVirtual(screen);
    const Rect rect = track->GetVirtualRect();
    const float fraction = IsHorizontal(direction) ? (point.x - rect.x) / rect.width
                                                   : (point.y - rect.y) / rect.height;
    // A pointer beyond the track's ends gives a fraction outside 0..1, which Snap later clamps.
    return IsInverted(direction) ? 1.0f - fraction : fraction;
}

void Slider::OnUiPress(bool isDown) {
    if (isDown) {
        SetValue(ValueAtFraction(FractionUnderPointer()));
    }
}

void Slider::OnUiDrag(glm::vec2 delta) {
    (void)delta;
    // Reads the absolute pointer position instead of summing deltas, so snapping to steps causes
    // no drift.
    SetValue(ValueAtFraction(FractionUnderPointer()));
}

}  // namespace Engine
