#pragma once
// Places a floating control of the room (the hinge, variant and duplicate buttons) at a point of
// the room. Under a screen's UI root it goes where the room camera shows that point, scaled so
// that its children's local units stay millimetres of the room at that depth; elsewhere it
// simply stands at the point.

#include <glm/vec3.hpp>

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Ui {

class ViewAnchor {
public:
    // Local units per metre of the room for the children of a placed control.
    static constexpr float kUnitsPerMetre = 1000;

    static void Place(Engine::SceneObject& object, const glm::vec3& worldPoint);
    // For a control on a screen: -1 when the room camera shows the way from `from` to `to`
    // toward the screen's left, else 1. 0 off a screen.
    [[nodiscard]] static float ScreenSideOf(const Engine::SceneObject& object,
                                            const glm::vec3& from, const glm::vec3& to);
};

}  // namespace Ui
