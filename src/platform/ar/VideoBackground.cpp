/*
 * Shows video frames on a quad that is refitted to a camera's view. The constructor ties the
 * texture to an unlit material, OnCreate() puts that material on a mesh renderer, and SetFrame()
 * replaces the texture's pixels. Fit() recomputes the quad's place and size from the camera and
 * the texture's current size, once on creation and again in each late frame, so a new frame size
 * takes effect without further calls.
 */
#include "platform/ar/VideoBackground.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/codec/Image.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"

namespace Engine {
namespace {

// Far enough to be behind any content, near enough to stay inside the depth range.
constexpr float kFarShare = 0.95f;

}  // namespace

VideoBackground::VideoBackground()
    : texture(std::make_unique<Texture>()), material(std::make_unique<Material>()) {
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->mipmaps = false;
    material->name = "Video background";
    material->shader = "Unlit";
    material->SetTexture(ShaderProperty::kMainTexture, texture.get());
}

VideoBackground::~VideoBackground() = default;

void VideoBackground::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("camera", camera);
    visitor("mirror", mirror);
}

bool VideoBackground::SetFrame(const Image& frame) {
    if (frame.IsEmpty()) {
        Log::Error("VideoBackground::SetFrame(): the frame is empty; the last one stays shown",
                   this);
        return false;
    }
    return texture->SetPixels(frame);
}

// The search starts at the parent, so a camera on this same object is not found unless `camera`
// names it.
Camera* VideoBackground::GetCamera() const {
    if (camera) {
        return camera.Get();
    }
    const SceneObject* parent = GetObject().GetParent();
    return parent ? parent->GetComponentInParent<Camera>(true) : nullptr;
}

void VideoBackground::OnCreate() {
    renderer = GetObject().GetComponent<MeshRenderer>();
    if (renderer == nullptr) {
        renderer = &GetObject().AddComponent<MeshRenderer>();
    }
    // The quad measures 1 by 1, so the scale set in Fit() is directly its width and height.
    renderer->mesh = MeshShape::Quad(1.0f, 1.0f);
    renderer->castShadows = false;
    renderer->sharedMaterials = {Ref<Material>(material.get())};
    Fit();
}

void VideoBackground::OnLateFrame() {
    Fit();
}

// Does nothing while there is no camera or OnCreate() has not yet set `renderer`.
void VideoBackground::Fit() {
    const Camera* view = GetCamera();
    if (view == nullptr || renderer == nullptr) {
        return;
    }
    // With a near plane of 0.1 and a far plane of 100 this gives 0.1 + 99.9 * 0.95, about 95.
    const float distance =
        view->nearClipPlane + (view->farClipPlane - view->nearClipPlane) * kFarShare;
    float viewHeight = 2.0f * view->orthographicSize;
    if (!view->IsOrthographic()) {
        // The view's height grows with distance: 60 degrees at distance 95 gives 2 * 95 *
        // tan(30°), about 109.7. An orthographic view keeps twice its size at every distance.
        viewHeight = 2.0f * distance * std::tan(glm::radians(view->fieldOfView) / 2.0f);
    }
    const float viewWidth = viewHeight * view->GetAspect();
    float width = viewWidth;
    float height = viewHeight;
    // Without a frame size the quad simply takes the view's own shape, which also avoids dividing
    // by zero.
    if (texture->GetWidth() > 0 && texture->GetHeight() > 0) {
        const float frameAspect =
            static_cast<float>(texture->GetWidth()) / static_cast<float>(texture->GetHeight());
        // One side matches the view and the other overflows. A 4:3 frame in a view 16 wide and 9
        // high keeps width 16 and becomes 12 high, losing 1.5 at the top and at the bottom.
        if (frameAspect > view->GetAspect()) {
            width = viewHeight * frameAspect;
        } else {
            height = viewWidth / frameAspect;
        }
    }
    Transform& transform = GetTransform();
    const Transform& cameraTransform = view->GetTransform();
    transform.SetPositionAndRotation(
        cameraTransform.GetPosition() + cameraTransform.Forward() * distance,
        cameraTransform.GetRotation());
    // The scale is local: the quad is meant to hang under the camera, whose scale stays 1.
    transform.SetLocalScale(glm::vec3(mirror ? -width : width, height, 1.0f));
}

}  // namespace Engine
