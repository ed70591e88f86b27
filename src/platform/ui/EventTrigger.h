#pragma once
// Raises an event for each pointer notification its object receives, so code can react to a
// widget without a component of its own: onPress and onRelease, onClick, hover, drags, wheel
// and selection.

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/UiPointerHandler.h"

namespace Engine {

class EventTrigger : public Component, public UiPointerHandler {
    KORVAN_OBJECT(EventTrigger, Component)
public:
    Event<> onHoverOver;
    Event<> onHoverOut;
    Event<> onPress;
    Event<> onRelease;
    Event<> onClick;
    Event<> onDragStart;
    Event<glm::vec2> onDrag;
    Event<> onDragEnd;
    Event<float> onScroll;
    Event<> onSelect;
    Event<> onDeselect;

    void OnUiHover(bool isOver) override { (isOver ? onHoverOver : onHoverOut).Invoke(); }
    void OnUiPress(bool isDown) override { (isDown ? onPress : onRelease).Invoke(); }
    void OnUiClick() override { onClick.Invoke(); }
    void OnUiDragStart() override { onDragStart.Invoke(); }
    void OnUiDrag(glm::vec2 delta) override { onDrag.Invoke(delta); }
    void OnUiDragEnd() override { onDragEnd.Invoke(); }
    void OnUiScroll(float amount) override { onScroll.Invoke(amount); }
    void OnUiSelect(bool isSelected) override { (isSelected ? onSelect : onDeselect).Invoke(); }
};

}  // namespace Engine
