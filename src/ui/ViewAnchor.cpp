/*
 * Pins a UI object to a point of the room by projecting that point through the main camera. Place
 * sets position and scale for the current view only, so it has to be called again when the camera
 * or the point moves.
 */
#include "ui/ViewAnchor.h"

#include <glm/geometric.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UiRoot.h"

namespace Ui {

void ViewAnchor::Place(Engine::SceneObject& object, const glm::vec3& worldPoint) {
    Engine::UiRoot* root = Engine::UiRoot::Of(object);
    Engine::World* world = object.GetWorld();
    Engine::Camera* camera = world ? Engine::Camera::GetMain(*world) : nullptr;
    // Without a UI root or a camera, only the position is set and the scale stays as it was.
    if (root == nullptr || camera == nullptr) {
        object.transform.SetPosition(worldPoint);
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
    // A metre across the view at the point's depth, in the root's virtual pixels.
    const glm::vec3 right = camera->GetTransform().GetRotation() * glm::vec3(1, 0, 0);
    const glm::vec3 aside = camera->WorldToScreenPoint(worldPoint + right);
    const float pixelsPerMetre =
        glm::distance(glm::vec2(screen), glm::vec2(aside)) / root->GetScale();
    const Engine::SceneObject* parent = object.GetParent();
    const glm::vec2 local =
        parent ? root->ScreenToLocal(*parent, glm::vec2(screen)) : root->ScreenToVirtual(screen);
    object.transform.SetLocalPosition({local.x, local.y, 0});
    // If a metre spans 500 virtual pixels, the scale is 0.5 and a child 1000 units wide covers
    // those 500 pixels. A point not in front of the camera gives 0, which makes the control
    // vanish.
    const float scale = screen.z > 0 ? pixelsPerMetre / kUnitsPerMetre : 0;
    object.transform.SetLocalScale({scale, scale, 1});
}

float ViewAnchor::ScreenSideOf(const Engine::SceneObject& object, const glm::vec3& from,
                               const glm::vec3& to) {
    const Engine::World* world = object.GetWorld();
    const Engine::Camera* camera = world ? Engine::Camera::GetMain(*world) : nullptr;
    if (Engine::UiRoot::Of(object) == nullptr || camera == nullptr)
        return 0;
    // Equal screen positions count as right and give 1.
    return camera->WorldToScreenPoint(to).x < camera->WorldToScreenPoint(from).x ? -1.0f : 1.0f;
}

}  // namespace Ui
