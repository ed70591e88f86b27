/*
 * Maps between world, viewport and pixel space and selects what a camera draws. World points go
 * through a Projector, which captures pose and lens once; the inverse path runs from pixels
 * through viewport coordinates and HalfViewAt() back to the world, and picking rays are built on
 * it. Both directions and the projection matrix take their aspect from the pixel size getters, so
 * setting a target texture changes them together.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

namespace Engine {

// pixelWidth and pixelHeight are not visited, so copying through the fields leaves them alone.
void Camera::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("projection", projection);
    visitor("fieldOfView", fieldOfView);
    visitor("orthographicSize", orthographicSize);
    visitor("nearClipPlane", nearClipPlane);
    visitor("farClipPlane", farClipPlane);
    visitor("cullingMask", cullingMask);
    visitor("clearFlags", clearFlags);
    visitor("backgroundColor", backgroundColor);
    visitor("depth", depth);
    visitor("isMain", isMain);
    visitor("targetTexture", targetTexture);
}

Camera* Camera::GetMain(const World& world) {
    for (Camera* camera : world.FindAll<Camera>()) {
        if (camera->isMain) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::GetAllInDrawOrder(const World& world) {
    std::vector<Camera*> cameras = world.FindAll<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

bool Camera::SeesLayer(int layer) const {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // count as unseen.
    if (layer < 0 || layer > 31) {
        return false;
    }
    // Mask 5 (binary 101) sees layers 0 and 2 but not 1.
    return ((static_cast<unsigned>(cullingMask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}

std::vector<MeshRenderer*> Camera::CollectRenderers() const {
    std::vector<MeshRenderer*> seen;
    const World* world = GetWorld();
    if (!world) {
        return seen;
    }
    for (MeshRenderer* renderer : world->FindAll<MeshRenderer>()) {
        if (SeesLayer(renderer->GetObject().GetLayer()) && renderer->GetMesh()) {
            seen.push_back(renderer);
        }
    }
    return seen;
}

int Camera::GetPixelWidth() const {
    // At least 1, so that the aspect and the pixel-to-viewport divisions never divide by zero,
    // whatever size the target reports.
    return std::max(1, targetTexture ? targetTexture->width : pixelWidth);
}

int Camera::GetPixelHeight() const {
    return std::max(1, targetTexture ? targetTexture->height : pixelHeight);
}

void Camera::SetPixelSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Camera::SetPixelSize(): " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels is empty; give at least 1 x 1",
                   this);
        return;
    }
    // Stored even while a target texture is set; the getters return it once there is no target.
    pixelWidth = width;
    pixelHeight = height;
}

float Camera::GetAspect() const {
    return static_cast<float>(GetPixelWidth()) / static_cast<float>(GetPixelHeight());
}

glm::mat4 Camera::GetViewMatrix() const {
    const Transform& transform = GetTransform();
    // The inverse of the camera's pose: the translation applies first, then the rotation is
    // undone. The conjugate equals the inverse only for a unit quaternion. The object's scale
    // plays no part.
    return glm::mat4_cast(glm::conjugate(transform.GetRotation())) *
           glm::translate(glm::mat4(1.0f), -transform.GetPosition());
}

glm::mat4 Camera::GetProjectionMatrix() const {
    if (IsOrthographic()) {
        // HalfViewAt() ignores the distance for an orthographic view, so any argument gives the
        // same box.
        const glm::vec2 half = HalfViewAt(1.0f);
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), GetAspect(), nearClipPlane,
                                 farClipPlane);
}

glm::mat4 Camera::GetViewProjectionMatrix() const {
    return GetProjectionMatrix() * GetViewMatrix();
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    return ViewportPointToRay(pixel / glm::vec2(GetPixelWidth(), GetPixelHeight()));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 onNearPlane = ViewportToWorldPoint(glm::vec3(viewport, nearClipPlane));
    const Transform& transform = GetTransform();
    // Perspective rays fan out from the eye. This needs a nonzero nearClipPlane: at 0 the
    // near-plane point coincides with the eye and the difference has no direction.
    const glm::vec3 direction =
        IsOrthographic() ? transform.Forward() : onNearPlane - transform.GetPosition();
    return Ray(onNearPlane, direction);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return GetProjector().ToScreen(world);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    return GetProjector().ToViewport(world);
}

// A snapshot: later changes to the transform, lens or pixel size do not reach it, so take a new
// one after changing the camera.
Camera::Projector Camera::GetProjector() const {
    const Transform& transform = GetTransform();
    Projector projector;
    projector.toCamera = glm::conjugate(transform.GetRotation());
    projector.eye = transform.GetPosition();
    projector.orthographic = IsOrthographic();
    projector.tanHalfFieldOfView = std::tan(glm::radians(fieldOfView) * 0.5f);
    projector.orthographicSize = orthographicSize;
    projector.aspect = GetAspect();
    projector.pixels = {static_cast<float>(GetPixelWidth()), static_cast<float>(GetPixelHeight())};
    return projector;
}

// With a 90 degree field of view and aspect 1, a point at local (5, 0, 10) has half extents of 10,
// so ndc.x is 0.5 and viewport x is 0.75. Behind the camera the half extents turn negative and
// mirror x and y, so check z before using them.
glm::vec3 Camera::Projector::ToViewport(const glm::vec3& world) const {
    const glm::vec3 local = toCamera * (world - eye);
    glm::vec2 half{orthographicSize * aspect, orthographicSize};
    if (!orthographic) {
        // A point in the camera's own plane has no perspective image; keep the answer finite.
        const float distance = std::abs(local.z) < 1e-12f ? 1e-12f : local.z;
        const float halfHeight = tanHalfFieldOfView * distance;
        half = {halfHeight * aspect, halfHeight};
    }
    const glm::vec2 ndc = glm::vec2(local) / half;
    // Returns the true local.z, not the distance adjusted for the division.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::Projector::ToScreen(const glm::vec3& world) const {
    const glm::vec3 viewport = ToViewport(world);
    return {viewport.x * pixels.x, viewport.y * pixels.y, viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(GetPixelWidth()),
                                 screen.y / static_cast<float>(GetPixelHeight()), screen.z});
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    // Undoes the last step of ToViewport(): 0.75 becomes 0.5 again. In perspective, z = 0 makes
    // the half view zero, so every viewport point lands on the eye.
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    const glm::vec3 local(ndc * HalfViewAt(viewport.z), viewport.z);
    const Transform& transform = GetTransform();
    return transform.GetPosition() + transform.GetRotation() * local;
}

void Camera::CopyFrom(const Camera& other) {
    const Transform& source = other.GetTransform();
    // Moves the object this camera sits on, not just the view.
    GetTransform().SetPositionAndRotation(source.GetPosition(), source.GetRotation());
    fieldOfView = other.fieldOfView;
    clearFlags = other.clearFlags;
    backgroundColor = other.backgroundColor;
}

glm::vec2 Camera::HalfViewAt(float distance) const {
    if (IsOrthographic()) {
        return {orthographicSize * GetAspect(), orthographicSize};
    }
    // At 60 degrees and distance 10 the half height is tan(30°) * 10, about 5.77, and 1280 x 720
    // pixels give a half width of about 10.26. Keep the formula in step with
    // Projector::ToViewport(), or the two mappings stop being inverses.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * distance;
    return {halfHeight * GetAspect(), halfHeight};
}

}  // namespace Engine
