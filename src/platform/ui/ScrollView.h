#pragma once
// Scrolls content inside a clipping panel: the component sits on the panel's object and moves
// its content object (by default the first child) by drags, the wheel and the arrow keys. After a
// drag the content coasts on (momentum) and, past the edges, springs back inside the panel.
// Scroll bars show and set the position.
//
// Positions are in the panel object's space. The start is the content's top-left corner at the
// panel's top-left corner; a drag amount of 1 puts its bottom-right corner at the panel's.

#include <glm/vec2.hpp>

#include "platform/math/Rect.h"
#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/UiPointerHandler.h"

namespace Engine {

class Panel;
class ScrollBar;

enum class ScrollMovement { Horizontal, Vertical, Unrestricted };
KORVAN_ENUM_TABLE(ScrollMovement, {"Horizontal", 0}, {"Vertical", 1}, {"Unrestricted", 2})

enum class ScrollDragEffect { None, Momentum, MomentumAndSpring };
KORVAN_ENUM_TABLE(ScrollDragEffect, {"None", 0}, {"Momentum", 1}, {"MomentumAndSpring", 2})

class ScrollView : public Component, public UiPointerHandler {
    KORVAN_OBJECT(ScrollView, Component)
public:
    // None: the first child of this object.
    Ref<SceneObject> content;
    ScrollMovement movement = ScrollMovement::Vertical;
    ScrollDragEffect dragEffect = ScrollDragEffect::MomentumAndSpring;
    // The content never rests outside the panel: clamped (None, Momentum) or sprung back.
    bool restrictWithinPanel = true;
    // Content that fits inside the panel does not move.
    bool disableDragIfFits = false;
    // How fast a flick slows down: the speed shrinks by e every 1/momentumDamping seconds.
    float momentumDamping = 8;
    // Virtual pixels per wheel step.
    float scrollWheelFactor = 40;
    Ref<ScrollBar> horizontalScrollBar;
    Ref<ScrollBar> verticalScrollBar;
    Event<> onDragStarted;
    Event<> onDragFinished;
    // The content came to rest after a drag, its momentum or a spring.
    Event<> onStoppedMoving;

    // enabled, content, movement, dragEffect, restrictWithinPanel, disableDragIfFits,
    // momentumDamping, scrollWheelFactor, horizontalScrollBar, verticalScrollBar.
    void VisitFields(FieldVisitor& visitor) override;

    [[nodiscard]] Panel* GetPanel() const;
    [[nodiscard]] SceneObject* GetContent() const;
    // The panel's rectangle and the content's widgets, in this object's space.
    [[nodiscard]] Rect GetViewRect() const;
    [[nodiscard]] Rect GetBounds() const;
    [[nodiscard]] bool ShouldMoveHorizontally() const;
    [[nodiscard]] bool ShouldMoveVertically() const;
    [[nodiscard]] bool IsPressed() const { return pressed; }
    [[nodiscard]] bool IsMoving() const { return moving; }
    // Virtual pixels per second.
    [[nodiscard]] glm::vec2 GetVelocity() const { return velocity; }

    // The gesture: a press starts following the pointer, drags follow it, the release lets go.
    void Press(bool isDown);
    void Drag();
    void Scroll(float amount);
    void Pan(glm::vec2 delta);

    // Moves the content by `offset` (this object's space), along the allowed axes.
    void MoveRelative(glm::vec2 offset);
    // Brings the content back inside the panel; a spring unless `instant`. False if it was in.
    bool RestrictWithinBounds(bool instant);
    // Stops every motion and puts the content at its start.
    void ResetPosition();
    // 0..1 along each axis that may move; values outside overscroll.
    void SetDragAmount(float x, float y, bool updateScrollbars);
    [[nodiscard]] glm::vec2 GetDragAmount() const;
    // Shows the current position (from freshly measured bounds) on the scroll bars.
    void UpdateScrollbars();
    // Places the panel's anchored edges now.
    void UpdateAnchors();
    // Momentum, springs and end-of-motion; called by the UI layout phase.
    void Update(float deltaSeconds);

    void OnUiPress(bool isDown) override { Press(isDown); }
    void OnUiDrag(glm::vec2 delta) override;
    void OnUiScroll(float amount) override { Scroll(amount); }
    void OnUiPan(glm::vec2 delta) override { Pan(delta); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] glm::vec2 AllowedAxes() const;
    [[nodiscard]] glm::vec2 PointerInLocalSpace() const;
    [[nodiscard]] glm::vec2 OutOfBounds() const;
    void MoveClamped(glm::vec2 offset);
    void Coast(float deltaSeconds);
    void SpringBack(float deltaSeconds);
    void OnScrollBarChanged();
    // Follows the bars the fields name now, so bars set by code after enabling work too.
    void ListenToScrollBars();
    void StopListening();

    bool pressed = false;
    bool dragStarted = false;
    bool moving = false;
    bool updatingScrollbars = false;
    glm::vec2 lastPointer{0, 0};
    glm::vec2 velocity{0, 0};
    long lastDragFrame = -1;
    int horizontalListener = 0;
    int verticalListener = 0;
    Ref<ScrollBar> listenedHorizontal;
    Ref<ScrollBar> listenedVertical;
};

}  // namespace Engine
