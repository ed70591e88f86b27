/*
 * Measures content against the panel's rectangle and moves it back inside. ConstrainTargetToBounds
 * works out the correction in panel space, converts it to the space of the target's parent, then
 * either sets the position or hands the destination to a SpringPosition.
 */
#include "platform/ui/Panel.h"

#include <cmath>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpringPosition.h"

namespace Engine {
namespace {

// Springs that constrain content settle at this strength (per second).
constexpr float kConstrainSpringStrength = 13.0f;
// Offsets smaller than this (virtual pixels) are rounding, not a misplacement.
constexpr float kConstrainTolerance = 0.001f;

}  // namespace

void Panel::VisitFields(FieldVisitor& visitor) {
    Widget::VisitFields(visitor);
    visitor("clipping", clipping);
}

ScrollView* Panel::GetScrollView() const {
    return GetObject().GetComponent<ScrollView>();
}

glm::vec2 Panel::CalculateConstrainOffset(const Rect& bounds) const {
    return UiMath::ConstrainOffset(bounds, GetLocalRect());
}

// Bounds are measured afresh from the widgets under the target on each call, so the result follows
// their current layout.
bool Panel::ConstrainTargetToBounds(SceneObject& target, bool immediate) {
    const Bounds bounds = UiMath::CalculateRelativeWidgetBounds(GetObject(), target);
    const Rect rect =
        Rect::MinMaxRect(bounds.Min().x, bounds.Min().y, bounds.Max().x, bounds.Max().y);
    const glm::vec2 offset = CalculateConstrainOffset(rect);
    if (std::fabs(offset.x) < kConstrainTolerance && std::fabs(offset.y) < kConstrainTolerance) {
        return false;
    }
    // The offset is a direction, so it goes through the vector transforms, which leave out
    // translation. A target without a parent has its local position in world space and takes the
    // world offset directly.
    const glm::vec3 worldOffset = GetTransform().TransformVector(glm::vec3(offset, 0.0f));
    const Transform* parent = target.transform.GetParent();
    const glm::vec3 localOffset =
        parent ? parent->InverseTransformVector(worldOffset) : worldOffset;
    const glm::vec3 destination = target.transform.localPosition + localOffset;
    if (immediate) {
        target.transform.SetLocalPosition(destination);
    } else {
        SpringPosition::Begin(target, destination, kConstrainSpringStrength);
    }
    // With a spring, true means the move has begun, not that the target already fits.
    return true;
}

}  // namespace Engine
