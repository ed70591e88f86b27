#pragma once
// The root of a UI hierarchy: it defines the virtual pixels its widgets are laid out in (a
// reference resolution scaled to the screen by a rule) and maps screen pixels to them. Both have
// the origin at the bottom left, y up; the virtual rectangle is the root object's local space.
// Creating one sets up the world's UI event system and layout phase.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/math/Rect.h"
#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Engine {

class Camera;
class Widget;

// How virtual pixels follow the screen. Each rule keeps the screen's aspect, so the virtual
// rectangle is the screen divided by the scale.
enum class UiScaling {
    // One virtual pixel per screen pixel.
    ConstantPixelSize,
    // The reference height fills the screen height.
    FitHeight,
    // The reference width fills the screen width.
    FitWidth,
    // The whole reference rectangle stays visible.
    FitInside
};
KORVAN_ENUM_TABLE(UiScaling, {"ConstantPixelSize", 0}, {"FitHeight", 1}, {"FitWidth", 2},
                  {"FitInside", 3})

class UiRoot : public Component {
    KORVAN_OBJECT(UiRoot, Component)
public:
    glm::vec2 referenceResolution{1280, 720};
    UiScaling scaling = UiScaling::FitInside;
    // An orthographic camera kept showing the virtual rectangle, for the renderer.
    Ref<Camera> camera;
    // Drawn in the room instead of over the screen: one virtual pixel is one unit of the root's
    // own object, seen through `camera` (none: the main camera), which is left where it is. It
    // takes no pointer input, and a root above it leaves its widgets to it.
    bool inWorld = false;

    // enabled, referenceResolution, scaling, camera, inWorld.
    void VisitFields(FieldVisitor& visitor) override;

    // The nearest root at or above `object`, active or not.
    [[nodiscard]] static UiRoot* Of(const SceneObject& object);

    // The screen the input reports; the reference resolution until it reports one.
    [[nodiscard]] glm::vec2 GetScreenSize() const;
    // Screen pixels per virtual pixel; 1 in the world.
    [[nodiscard]] float GetScale() const;
    [[nodiscard]] glm::vec2 GetVirtualSize() const;
    // From the origin to the virtual size.
    [[nodiscard]] Rect GetRect() const;

    [[nodiscard]] glm::vec2 ScreenToVirtual(glm::vec2 screen) const;
    [[nodiscard]] glm::vec2 VirtualToScreen(glm::vec2 point) const;
    [[nodiscard]] Rect VirtualToScreen(const Rect& rect) const;
    // A screen point in the local space of `object`, an object under this root.
    [[nodiscard]] glm::vec2 ScreenToLocal(const SceneObject& object, glm::vec2 screen) const;

    // The active and enabled widgets under this root, back to front: by the depth of their
    // panel, then their own depth, then tree order. A panel comes before its own widgets.
    [[nodiscard]] std::vector<Widget*> GetWidgetsInDrawOrder() const;

    // Points the camera (if any) at the virtual rectangle; the layout phase does it every frame.
    // In the world it only takes the main camera when none is set.
    void UpdateCamera();

protected:
    void OnCreate() override;
};

}  // namespace Engine
