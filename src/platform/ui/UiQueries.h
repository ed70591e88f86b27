#pragma once
// What the configurator core asks the UI layer about the pointer: the object that received the
// press, the hovered object, the toolkit's fall-through object, the UI root, and where the last
// pointer event happened. The widget toolkit answers for real; tests answer with fixed values.

#include <glm/vec2.hpp>

namespace Engine {

class SceneObject;

class UiQueries {
public:
    virtual ~UiQueries() = default;

    // The object that received the current pointer press, or none.
    [[nodiscard]] virtual SceneObject* GetSelectedObject() const = 0;
    [[nodiscard]] virtual SceneObject* GetHoveredObject() const = 0;
    // The object the toolkit reports when the pointer is over no widget.
    [[nodiscard]] virtual SceneObject* GetFallThroughObject() const = 0;
    // The root object of the first UI camera's hierarchy.
    [[nodiscard]] virtual SceneObject* GetUiRoot() const = 0;
    // True when `object` has a UI root among its ancestors (itself included).
    [[nodiscard]] virtual bool HasUiRootAncestor(const SceneObject& object) const = 0;
    // Pixels, origin at the bottom-left of the screen.
    [[nodiscard]] virtual glm::vec2 GetLastPointerPosition() const = 0;
};

}  // namespace Engine
