#pragma once
// What the UI event system calls on the components of the object under the pointer. A
// component derives from it next to Component; every notification is a no-op by default.
// Deltas are virtual pixels of the object's UI root.

#include <glm/vec2.hpp>

#include "platform/input/Key.h"

namespace Engine {

class UiPointerHandler {
public:
    static constexpr const char* kTypeName = "UiPointerHandler";
    virtual ~UiPointerHandler() = default;

    // The pointer entered (true) or left (false) the object.
    virtual void OnUiHover(bool isOver) { (void)isOver; }
    // The primary button went down (true) or up (false) on the object.
    virtual void OnUiPress(bool isDown) { (void)isDown; }
    // The press ended on the object without becoming a drag.
    virtual void OnUiClick() {}
    // The press moved past the drag threshold; drags go to the pressed object.
    virtual void OnUiDragStart() {}
    // Every frame the pointer moves during a drag; the first one carries the whole movement
    // since the press.
    virtual void OnUiDrag(glm::vec2 delta) { (void)delta; }
    virtual void OnUiDragEnd() {}
    // The wheel turned over the object: positive away from the user (towards the start).
    virtual void OnUiScroll(float amount) { (void)amount; }
    // The arrow keys move the view over the object's content: up shows what lies above.
    virtual void OnUiPan(glm::vec2 delta) { (void)delta; }
    // The object became (true) or stopped being (false) the selected object.
    virtual void OnUiSelect(bool isSelected) { (void)isSelected; }
    // A key went down while the object is selected.
    virtual void OnUiKey(Key key) { (void)key; }
};

}  // namespace Engine
