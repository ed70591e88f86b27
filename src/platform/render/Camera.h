#pragma once
// A view into the world from its object's position along the object's +Z: the projection the
// renderer draws with (by layer mask, into the window or an off-screen target) and the mapping
// between world points, viewport points (0..1) and pixels (origin bottom left, y up).

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/math/Color.h"
#include "platform/math/Ray.h"
#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/render/RenderTarget.h"
#include "platform/scene/Component.h"

namespace Engine {

class MeshRenderer;

enum class CameraProjection { Perspective, Orthographic };
KORVAN_ENUM_TABLE(CameraProjection, {"Perspective", 0}, {"Orthographic", 1})

// What the camera does with the picture before drawing.
enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };
KORVAN_ENUM_TABLE(CameraClearFlags, {"Skybox", 0}, {"SolidColor", 1}, {"DepthOnly", 2},
                  {"Nothing", 3})

class Camera : public Component {
    KORVAN_OBJECT(Camera, Component)
public:
    Camera() = default;

    CameraProjection projection = CameraProjection::Perspective;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    // Half the view height in world units.
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Bit n set: objects on layer n are drawn.
    int cullingMask = ~0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in increasing depth, later ones over earlier ones.
    float depth = 0.0f;
    bool isMain = false;
    // None: the window.
    Ref<RenderTarget> targetTexture;

    // enabled, projection, fieldOfView, orthographicSize, nearClipPlane, farClipPlane,
    // cullingMask, clearFlags, backgroundColor, depth, isMain, targetTexture.
    void VisitFields(FieldVisitor& visitor) override;

    // The first active and enabled camera with isMain set, in creation order; none without one.
    [[nodiscard]] static Camera* GetMain(const World& world);
    // Active and enabled cameras by increasing depth; equal depths keep creation order.
    [[nodiscard]] static std::vector<Camera*> GetAllInDrawOrder(const World& world);

    [[nodiscard]] bool IsOrthographic() const {
        return projection == CameraProjection::Orthographic;
    }
    [[nodiscard]] bool SeesLayer(int layer) const;
    // The active renderers with a mesh on the layers this camera sees, in creation order.
    [[nodiscard]] std::vector<MeshRenderer*> CollectRenderers() const;

    // The target's size when there is a target, else the size the window last set.
    [[nodiscard]] int GetPixelWidth() const;
    [[nodiscard]] int GetPixelHeight() const;
    void SetPixelSize(int width, int height);
    [[nodiscard]] float GetAspect() const;

    // World to camera space: left-handed, the camera at the origin looking along +Z.
    [[nodiscard]] glm::mat4 GetViewMatrix() const;
    // Camera to clip space, left-handed, clip depth -1 (near) to 1 (far) as OpenGL wants it.
    [[nodiscard]] glm::mat4 GetProjectionMatrix() const;
    [[nodiscard]] glm::mat4 GetViewProjectionMatrix() const;

    // Rays start on the near plane; orthographic rays all run along the camera's forward.
    [[nodiscard]] Ray ScreenPointToRay(const glm::vec2& pixel) const;
    [[nodiscard]] Ray ViewportPointToRay(const glm::vec2& viewport) const;
    // x, y in pixels (or 0..1 across the viewport); z is the distance in front of the camera
    // along its forward, negative behind it.
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    [[nodiscard]] glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The camera's pose and lens taken once, for projecting many points with the same answers
    // as the two calls above.
    struct Projector {
        glm::quat toCamera{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 eye{0.0f};
        bool orthographic = false;
        float tanHalfFieldOfView = 0.0f;
        float orthographicSize = 0.0f;
        float aspect = 1.0f;
        glm::vec2 pixels{1.0f};

        [[nodiscard]] glm::vec3 ToViewport(const glm::vec3& world) const;
        [[nodiscard]] glm::vec3 ToScreen(const glm::vec3& world) const;
    };
    [[nodiscard]] Projector GetProjector() const;
    // The inverses, with z the distance in front of the camera.
    [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    [[nodiscard]] glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;

    // What a screenshot camera takes over from the camera it stands in for: world position and
    // rotation, field of view, clear flags and background colour. Everything else stays.
    void CopyFrom(const Camera& other);

private:
    // Half the width and height of the view at `distance` in front of the camera.
    [[nodiscard]] glm::vec2 HalfViewAt(float distance) const;

    int pixelWidth = 1280;
    int pixelHeight = 720;
};

}  // namespace Engine
