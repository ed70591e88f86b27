#pragma once
// The camera picture behind an AR camera's scene: a quad on this object, drawn unlit with the
// latest frame, kept filling the camera's view just inside its far plane. Put it on a child of
// the camera's object (the layer only that camera renders); without `camera`, the camera on the
// nearest parent is filled.

#include <memory>

#include "platform/reflect/Ref.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace Engine {

class Image;
class Material;
class MeshRenderer;
class Texture;

class VideoBackground : public Component {
    KORVAN_OBJECT(VideoBackground, Component)
public:
    VideoBackground();
    ~VideoBackground() override;

    Ref<Camera> camera;
    // Mirrored left to right, as a front camera's picture is shown.
    bool mirror = false;

    // enabled, camera, mirror.
    void VisitFields(FieldVisitor& visitor) override;

    // The newest camera frame (RGB or RGBA, top row first); an empty one is refused with an error.
    bool SetFrame(const Image& frame);
    [[nodiscard]] Texture& GetTexture() const { return *texture; }
    // The camera being filled: `camera`, else the one on the nearest parent; none without either.
    [[nodiscard]] Camera* GetCamera() const;

    void OnCreate() override;
    // Fitting in the late phase follows a camera that moved or changed size during the frame.
    void OnLateFrame() override;

    // Puts the quad before the camera, sized so the frame covers the whole view, the part of the
    // frame that overflows the view's aspect cut off evenly at both sides.
    void Fit();

private:
    std::unique_ptr<Texture> texture;
    std::unique_ptr<Material> material;
    MeshRenderer* renderer = nullptr;
};

}  // namespace Engine
