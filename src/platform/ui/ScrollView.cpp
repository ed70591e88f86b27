/*
 * Moves a content object under a panel and keeps its position, momentum and scroll bars in step.
 * Press, Drag and Update share the pressed, moving and velocity state: drags move the content and
 * build up velocity, and after the release Update coasts and springs until the motion ends. Moves
 * go through MoveRelative, which applies the axis limits and marks the view as moving. Bounds are
 * measured again whenever they are needed, so a correction made after a move sees the new
 * position.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRoot.h"

namespace Engine {
namespace {

// Content bigger than the panel by less than this (virtual pixels) counts as fitting.
constexpr float kFitTolerance = 0.001f;
// Dragged past the edge by more than this, the content follows the pointer at half speed.
constexpr float kRubberBandStart = 1.0f;
// How much of a new drag speed the momentum takes per drag frame.
constexpr float kVelocitySmoothing = 0.5f;
// Momentum decays this fast (per second) while the pointer is held still.
constexpr float kHeldDamping = 20.0f;
// Momentum past the edge decays this much faster, so the spring wins quickly.
constexpr float kOverscrollDamping = 20.0f;
// The spring back inside the panel closes the gap by e every 1/13 s.
constexpr float kSpringStrength = 13.0f;
// Speeds (virtual pixels per second) and gaps below these end a motion.
constexpr float kStopSpeed = 1.0f;
constexpr float kSnapDistance = 0.01f;

}  // namespace

void ScrollView::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("content", content);
    visitor("movement", movement);
    visitor("dragEffect", dragEffect);
    visitor("restrictWithinPanel", restrictWithinPanel);
    visitor("disableDragIfFits", disableDragIfFits);
    visitor("momentumDamping", momentumDamping);
    visitor("scrollWheelFactor", scrollWheelFactor);
    visitor("horizontalScrollBar", horizontalScrollBar);
    visitor("verticalScrollBar", verticalScrollBar);
}

Panel* ScrollView::GetPanel() const {
    return GetObject().GetComponent<Panel>();
}

// Returns null when no content is set and the object has no children; GetBounds is then empty and
// MoveRelative does nothing.
SceneObject* ScrollView::GetContent() const {
    if (content) {
        return content.Get();
    }
    const SceneObject& object = GetObject();
    return object.GetChildCount() > 0 ? &object.GetChild(0) : nullptr;
}

Rect ScrollView::GetViewRect() const {
    const Panel* panel = GetPanel();
    return panel ? panel->GetLocalRect() : Rect();
}

Rect ScrollView::GetBounds() const {
    const SceneObject* moved = GetContent();
    if (!moved) {
        return {};
    }
    const Bounds bounds = UiMath::CalculateRelativeWidgetBounds(GetObject(), *moved);
    return Rect::MinMaxRect(bounds.Min().x, bounds.Min().y, bounds.Max().x, bounds.Max().y);
}

// With restrictWithinPanel off, an allowed axis may move even when the content fits.
bool ScrollView::ShouldMoveHorizontally() const {
    if (AllowedAxes().x == 0) {
        return false;
    }
    return !restrictWithinPanel || GetBounds().width > GetViewRect().width + kFitTolerance;
}

bool ScrollView::ShouldMoveVertically() const {
    if (AllowedAxes().y == 0) {
        return false;
    }
    return !restrictWithinPanel || GetBounds().height > GetViewRect().height + kFitTolerance;
}

// Used as a multiplier: a 0 cancels movement along that axis.
glm::vec2 ScrollView::AllowedAxes() const {
    switch (movement) {
        case ScrollMovement::Horizontal:
            return {1, 0};
        case ScrollMovement::Vertical:
            return {0, 1};
        case ScrollMovement::Unrestricted:
            break;
    }
    return {1, 1};
}

// Measured in this object's space rather than the content's, so moving the content does not shift
// the reference for the next drag delta.
glm::vec2 ScrollView::PointerInLocalSpace() const {
    World& world = *GetWorld();
    const UiEventSystem* events = world.FindExtension<UiEventSystem>();
    const glm::vec2 screen =
        events ? events->GetLastPointerPosition() : Input::StateOf(world).GetPointerPosition();
    const UiRoot* root = UiRoot::Of(GetObject());
    return root ? root->ScreenToLocal(GetObject(), screen) : screen;
}

// The result is the correction to apply, not the overshoot: content wider than the panel whose
// left edge lies 30 inside the panel's left edge gives x = -30. A locked axis reports 0, so it
// can't hold up the end of a motion.
glm::vec2 ScrollView::OutOfBounds() const {
    return UiMath::ConstrainOffset(GetBounds(), GetViewRect()) * AllowedAxes();
}

void ScrollView::MoveRelative(glm::vec2 offset) {
    offset *= AllowedAxes();
    SceneObject* moved = GetContent();
    if (!moved || offset == glm::vec2(0, 0)) {
        return;
    }
    // The content's parent may be scaled or rotated relative to this object, so the offset passes
    // through world space before it is added to the local position.
    const glm::vec3 world = GetTransform().TransformVector(glm::vec3(offset, 0.0f));
    const Transform* parent = moved->transform.GetParent();
    moved->transform.SetLocalPosition(moved->transform.localPosition +
                                      (parent ? parent->InverseTransformVector(world) : world));
    // Reached only for a real displacement, so a zero correction does not wake a view at rest.
    moving = true;
}

// Moves first and corrects second, because the overshoot can only be measured at the new position.
void ScrollView::MoveClamped(glm::vec2 offset) {
    MoveRelative(offset);
    if (restrictWithinPanel) {
        MoveRelative(OutOfBounds());
    }
}

bool ScrollView::RestrictWithinBounds(bool instant) {
    const glm::vec2 out = OutOfBounds();
    if (glm::length(out) < kSnapDistance) {
        return false;
    }
    if (instant) {
        MoveRelative(out);
        velocity = {0, 0};
    }
    // Otherwise the layout phase springs the content back.
    return true;
}

void ScrollView::Press(bool isDown) {
    if (isDown) {
        if (!IsActiveAndEnabled()) {
            return;
        }
        pressed = true;
        dragStarted = false;
        // Pressing catches coasting content: the old momentum is dropped and does not add to the
        // next flick.
        velocity = {0, 0};
        lastPointer = PointerInLocalSpace();
        return;
    }
    // Update may already have ended this press, so a late release stops here and onDragFinished is
    // not raised twice.
    if (!pressed) {
        return;
    }
    pressed = false;
    if (dragStarted) {
        dragStarted = false;
        onDragFinished.Invoke();
    }
    // The other effects keep their velocity here for Update to use up.
    if (dragEffect == ScrollDragEffect::None) {
        velocity = {0, 0};
        if (restrictWithinPanel) {
            (void)RestrictWithinBounds(true);
        }
    }
    UpdateScrollbars();
}

void ScrollView::Drag() {
    if (!pressed || !IsActiveAndEnabled()) {
        return;
    }
    const glm::vec2 current = PointerInLocalSpace();
    glm::vec2 delta = current - lastPointer;
    // Stored before any early return or scaling, so each delta covers only the movement since the
    // previous drag call.
    lastPointer = current;
    if (disableDragIfFits) {
        delta *= glm::vec2(ShouldMoveHorizontally() ? 1 : 0, ShouldMoveVertically() ? 1 : 0);
    }
    delta *= AllowedAxes();
    // The first drag call after a press counts as the start, even if its delta is zero or the axis
    // is locked.
    if (!dragStarted) {
        dragStarted = true;
        onDragStarted.Invoke();
    }
    if (delta == glm::vec2(0, 0)) {
        return;
    }
    if (restrictWithinPanel && dragEffect == ScrollDragEffect::MomentumAndSpring) {
        // Tested before the move, so the delta that crosses the edge is applied in full and the
        // ones after it are halved.
        if (glm::length(OutOfBounds()) > kRubberBandStart) {
            delta *= 0.5f;
        }
        MoveRelative(delta);
    } else {
        MoveClamped(delta);
    }
    // Marks this frame as having real movement, which keeps Update from damping the velocity as if
    // the pointer were held still.
    lastDragFrame = GetWorld()->GetFrameCount();
    const auto seconds = static_cast<float>(GetWorld()->GetDeltaTime());
    if (seconds > 0) {
        // Blends halfway to the new speed: from rest, 10 pixels in 0.02 s is 500 per second and
        // gives 250, and a second equal drag gives 375. The guard above avoids dividing by a zero
        // frame time.
        velocity += (delta / seconds - velocity) * kVelocitySmoothing;
    }
    UpdateScrollbars();
}

void ScrollView::OnUiDrag(glm::vec2 delta) {
    (void)delta;
    Drag();
}

void ScrollView::Scroll(float amount) {
    if (scrollWheelFactor == 0 || amount == 0 || !IsActiveAndEnabled()) {
        return;
    }
    // Turning the wheel away from the user goes towards the start: the content moves down
    // (a vertical list) or right (a horizontal one).
    const float distance = amount * scrollWheelFactor;
    velocity = {0, 0};
    // The wheel drives the vertical axis whenever it is allowed, so unrestricted views scroll
    // vertically; only horizontal views use x.
    MoveClamped(AllowedAxes().y != 0 ? glm::vec2(0, -distance) : glm::vec2(distance, 0));
    UpdateScrollbars();
}

void ScrollView::Pan(glm::vec2 delta) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    velocity = {0, 0};
    // The delta says where the view should go, so the content moves the opposite way.
    MoveClamped(-delta);
    UpdateScrollbars();
}

void ScrollView::ResetPosition() {
    velocity = {0, 0};
    SetDragAmount(0, 0, true);
}

// With content 500 high in a view 200 high, the spare is 300, and y = 0.5 puts the content's top
// edge 150 above the view's. Content that fits has no spare and is aligned to the top-left corner
// whatever the amounts.
void ScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    const Rect bounds = GetBounds();
    const Rect view = GetViewRect();
    const float spareX = std::max(0.0f, bounds.width - view.width);
    const float spareY = std::max(0.0f, bounds.height - view.height);
    const glm::vec2 offset{(view.xMin() - x * spareX) - bounds.xMin(),
                           (view.yMax() + y * spareY) - bounds.yMax()};
    velocity = {0, 0};
    // The offset is relative to the bounds measured above, and MoveRelative drops the part along a
    // locked axis.
    MoveRelative(offset);
    if (updateScrollbars) {
        UpdateScrollbars();
    }
}

// The inverse of SetDragAmount: a top edge 150 above the view's with 300 spare gives 0.5. Content
// that fits reports 0, which also avoids dividing by a spare near zero. Overscroll gives values
// outside 0..1.
glm::vec2 ScrollView::GetDragAmount() const {
    const Rect bounds = GetBounds();
    const Rect view = GetViewRect();
    const float spareX = bounds.width - view.width;
    const float spareY = bounds.height - view.height;
    return {spareX > kFitTolerance ? (view.xMin() - bounds.xMin()) / spareX : 0.0f,
            spareY > kFitTolerance ? (bounds.yMax() - view.yMax()) / spareY : 0.0f};
}

void ScrollView::UpdateScrollbars() {
    if (updatingScrollbars || (!horizontalScrollBar && !verticalScrollBar)) {
        return;
    }
    // While this is set, OnScrollBarChanged ignores changes, so showing a position can't feed back
    // into moving the content.
    updatingScrollbars = true;
    const Rect bounds = GetBounds();
    const Rect view = GetViewRect();
    const glm::vec2 amount = GetDragAmount();
    const auto show = [](ScrollBar* bar, float contentSize, float viewSize, float at) {
        if (!bar) {
            return;
        }
        if (contentSize > viewSize + kFitTolerance) {
            // The bar length is the visible share: a view of 200 over content of 500 gives 0.4.
            // Content that fits fills the track instead.
            bar->SetBarAndValue(viewSize / contentSize, at);
        } else {
            bar->SetBarAndValue(1, 0);
        }
    };
    show(horizontalScrollBar.Get(), bounds.width, view.width, amount.x);
    show(verticalScrollBar.Get(), bounds.height, view.height, amount.y);
    updatingScrollbars = false;
}

void ScrollView::UpdateAnchors() {
    if (Panel* panel = GetPanel()) {
        panel->UpdateAnchors();
    }
}

void ScrollView::OnScrollBarChanged() {
    if (updatingScrollbars) {
        return;
    }
    // An axis without a bar keeps its current amount. The bars are not refreshed from here, since
    // they are the source of the change.
    const glm::vec2 amount = GetDragAmount();
    SetDragAmount(horizontalScrollBar ? horizontalScrollBar->GetValue() : amount.x,
                  verticalScrollBar ? verticalScrollBar->GetValue() : amount.y, false);
}

// Returns early while the bars are unchanged, which makes it cheap enough for Update to call every
// frame. If either bar differs, both subscriptions are renewed.
void ScrollView::ListenToScrollBars() {
    if (listenedHorizontal == horizontalScrollBar && listenedVertical == verticalScrollBar) {
        return;
    }
    StopListening();
    const auto listen = [this](const Ref<ScrollBar>& bar, Ref<ScrollBar>& listened) {
        listened = bar;
        // The listener captures this, so it must be removed before the view goes away; OnDisable
        // does that through StopListening.
        return bar ? bar->onChange.AddListener([this](float) { OnScrollBarChanged(); }) : 0;
    };
    horizontalListener = listen(horizontalScrollBar, listenedHorizontal);
    verticalListener = listen(verticalScrollBar, listenedVertical);
}

// Works on the remembered bars, not the public fields, because a field may already name a
// different bar than the one holding the listener.
void ScrollView::StopListening() {
    if (listenedHorizontal) {
        listenedHorizontal->onChange.RemoveListener(horizontalListener);
    }
    if (listenedVertical) {
        listenedVertical->onChange.RemoveListener(verticalListener);
    }
    listenedHorizontal.Reset();
    listenedVertical.Reset();
}

void ScrollView::OnEnable() {
    ListenToScrollBars();
}

void ScrollView::OnDisable() {
    StopListening();
    pressed = false;
    velocity = {0, 0};
}

// At 600 pixels per second and a frame of 1/60 s the content moves 10, and with damping 8 the
// speed falls to about 525. The exponential makes the decay over a given time independent of the
// frame rate.
void ScrollView::Coast(float deltaSeconds) {
    if (dragEffect == ScrollDragEffect::None || glm::length(velocity) < kStopSpeed) {
        velocity = {0, 0};
        return;
    }
    const glm::vec2 offset = velocity * deltaSeconds;
    velocity *= std::exp(-momentumDamping * deltaSeconds);
    MoveRelative(offset);
    if (!restrictWithinPanel) {
        return;
    }
    const glm::vec2 out = OutOfBounds();
    if (dragEffect == ScrollDragEffect::Momentum) {
        // The edge stops the content dead.
        MoveRelative(out);
        // Only the axis that hit the edge loses its speed, so a diagonal flick keeps sliding along
        // the other one.
        velocity *= glm::vec2(out.x != 0 ? 0 : 1, out.y != 0 ? 0 : 1);
    } else if (out != glm::vec2(0, 0)) {
        velocity *= std::exp(-kOverscrollDamping * deltaSeconds);
    }
}

// Closes a fixed share of the gap for a given time: about 19.5% in a frame of 1/60 s, so 100
// pixels out becomes about 80.5. The remainder would never quite reach zero, hence the final snap.
void ScrollView::SpringBack(float deltaSeconds) {
    const glm::vec2 out = OutOfBounds();
    if (glm::length(out) < kSnapDistance) {
        MoveRelative(out);
        return;
    }
    MoveRelative(out * (1.0f - std::exp(-kSpringStrength * deltaSeconds)));
}

void ScrollView::Update(float deltaSeconds) {
    World& world = *GetWorld();
    // A release that never reached the view (its forwarder was disabled mid-gesture) still
    // ends the press.
    if (pressed && !Input::StateOf(world).GetMouseButton(0)) {
        Press(false);
    }
    if (pressed) {
        // No drag moved the content this frame, so the pointer is resting. Bleeding off the speed
        // here means that holding still before letting go does not fling the content.
        if (lastDragFrame != world.GetFrameCount()) {
            velocity *= std::exp(-kHeldDamping * deltaSeconds);
        }
    } else if (moving) {
        // Coasting comes before the spring, so the spring corrects the position that momentum has
        // just produced.
        Coast(deltaSeconds);
        const bool springs =
            restrictWithinPanel && dragEffect == ScrollDragEffect::MomentumAndSpring;
        if (springs) {
            SpringBack(deltaSeconds);
        }
        // A motion ends only when the speed is zero and any spring has closed its gap; Coast sets
        // the speed to exactly zero below kStopSpeed, which makes the exact comparison work.
        if (velocity == glm::vec2(0, 0) &&
            (!springs || glm::length(OutOfBounds()) < kSnapDistance)) {
            // Cleared before the event, so a listener that moves the content starts a new motion
            // that is not wiped out afterwards.
            moving = false;
            onStoppedMoving.Invoke();
        }
    }
    // Every frame: the content may have grown or shrunk without moving.
    ListenToScrollBars();
    UpdateScrollbars();
}

}  // namespace Engine
