/*
 * Derives one scale from the screen size and the reference resolution, and builds the virtual
 * size, the point conversions and the camera framing on it. Nothing is cached, so a resized screen
 * shows up in the next call. Separately, it flattens the object tree into a draw list by
 * collecting widgets with their sort keys and then sorting them.
 */
#include "platform/ui/UiRoot.h"

#include <algorithm>
#include <climits>

#include <glm/matrix.hpp>

#include "platform/input/Input.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiLayoutSystem.h"

namespace Engine {
namespace {

// How far in front of the virtual rectangle the camera stands, in virtual pixels.
constexpr float kCameraDistance = 100.0f;

struct OrderedWidget {
    Widget* widget;
    int panelDepth;
    int depth;
};

// Gathers a subtree, parents before children, with the depth of the nearest enabled panel passed
// down. An inactive object drops its whole subtree, while a disabled widget drops only itself, so
// what lies under a disabled panel sorts by the panel further out.
void CollectInTreeOrder(SceneObject& node, int panelDepth, std::vector<OrderedWidget>& out) {
    if (!node.IsActiveSelf()) {
        return;
    }
    int childPanelDepth = panelDepth;
    // Panels get a pass of their own because the other widgets on the object need the panel's
    // depth, whatever the component order.
    for (Widget* widget : node.GetComponents<Widget>()) {
        if (!widget->IsActiveAndEnabled()) {
            continue;
        }
        if (dynamic_cast<Panel*>(widget)) {
            childPanelDepth = widget->depth;
            // INT_MIN puts the panel ahead of its contents: a panel of depth 5 holding a widget of
            // depth -3 gives the keys (5, INT_MIN) and (5, -3).
            out.push_back({widget, widget->depth, INT_MIN});
        }
    }
    for (Widget* widget : node.GetComponents<Widget>()) {
        if (widget->IsActiveAndEnabled() && !dynamic_cast<Panel*>(widget)) {
            out.push_back({widget, childPanelDepth, widget->depth});
        }
    }
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        SceneObject& child = node.GetChild(i);
        // A root of its own draws its widgets itself, in its own space.
        if (child.GetComponent<UiRoot>() == nullptr) {
            CollectInTreeOrder(child, childPanelDepth, out);
        }
    }
}

}  // namespace

void UiRoot::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("referenceResolution", referenceResolution);
    visitor("scaling", scaling);
    visitor("camera", camera);
    visitor("inWorld", inWorld);
}

UiRoot* UiRoot::Of(const SceneObject& object) {
    return object.GetComponentInParent<UiRoot>(true);
}

void UiRoot::OnCreate() {
    World& world = *GetWorld();
    (void)UiEventSystem::Of(world);
    (void)UiLayoutSystem::Of(world);
}

glm::vec2 UiRoot::GetScreenSize() const {
    World* world = GetWorld();
    if (!world) {
        return referenceResolution;
    }
    const glm::ivec2 size = Input::StateOf(*world).GetScreenSize();
    if (size.x <= 0 || size.y <= 0) {
        return referenceResolution;
    }
    return glm::vec2(size);
}

float UiRoot::GetScale() const {
    if (inWorld) {
        return 1.0f;
    }
    const glm::vec2 screen = GetScreenSize();
    // Guards the divisions below against a reference side of zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1.0f;
    }
    const float byWidth = screen.x / referenceResolution.x;
    const float byHeight = screen.y / referenceResolution.y;
    switch (scaling) {
        case UiScaling::ConstantPixelSize:
            return 1.0f;
        case UiScaling::FitHeight:
            return byHeight;
        case UiScaling::FitWidth:
            return byWidth;
        case UiScaling::FitInside:
            // The smaller ratio keeps both sides in view: a 1600 by 720 screen over 1280 by 720
            // gives 1.25 and 1, so the scale is 1 and the virtual size 1600 by 720.
            return std::min(byWidth, byHeight);
    }
    return 1.0f;
}

glm::vec2 UiRoot::GetVirtualSize() const {
    return GetScreenSize() / GetScale();
}

Rect UiRoot::GetRect() const {
    const glm::vec2 size = GetVirtualSize();
    return {0, 0, size.x, size.y};
}

glm::vec2 UiRoot::ScreenToVirtual(glm::vec2 screen) const {
    return screen / GetScale();
}

glm::vec2 UiRoot::VirtualToScreen(glm::vec2 point) const {
    return point * GetScale();
}

Rect UiRoot::VirtualToScreen(const Rect& rect) const {
    const float scale = GetScale();
    return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

glm::vec2 UiRoot::ScreenToLocal(const SceneObject& object, glm::vec2 screen) const {
    // The matrix leads from the object to the root, so its inverse takes the virtual point back
    // down into the object.
    const glm::mat4 toRoot = UiMath::RelativeMatrix(object, &GetObject());
    return UiMath::TransformPoint(glm::inverse(toRoot), ScreenToVirtual(screen));
}

std::vector<Widget*> UiRoot::GetWidgetsInDrawOrder() const {
    std::vector<OrderedWidget> ordered;
    if (IsActiveAndEnabled()) {
        CollectInTreeOrder(GetObject(), 0, ordered);
    }
    // The sort must be stable: widgets with equal keys keep the tree order in which they were
    // collected.
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const OrderedWidget& a, const OrderedWidget& b) {
            return a.panelDepth != b.panelDepth ? a.panelDepth < b.panelDepth : a.depth < b.depth;
        });
    std::vector<Widget*> widgets;
    widgets.reserve(ordered.size());
    for (const OrderedWidget& entry : ordered) {
        widgets.push_back(entry.widget);
    }
    return widgets;
}

void UiRoot::UpdateCamera() {
    // A camera that is already set is left untouched here; the framing below is only for roots
    // over the screen.
    if (inWorld) {
        if (!camera && GetWorld() != nullptr) {
            camera = Camera::GetMain(*GetWorld());
        }
        return;
    }
    if (!camera) {
        return;
    }
    const glm::vec2 size = GetVirtualSize();
    const Transform& transform = GetTransform();
    Transform& view = camera->GetTransform();
    // The position is given in the root's local space, at the middle of the virtual rectangle and
    // set back along z, so the camera follows a moved or turned root.
    view.SetPosition(transform.TransformPoint({size.x * 0.5f, size.y * 0.5f, -kCameraDistance}));
    view.SetRotation(transform.GetRotation());
    camera->projection = CameraProjection::Orthographic;
    // The orthographic size is half the visible height, in world units: 720 virtual pixels under a
    // root scaled by 0.5 give 180.
    camera->orthographicSize = size.y * 0.5f * transform.GetLossyScale().y;
    const glm::vec2 screen = GetScreenSize();
    // At least one pixel per side, since a fractional size below 1 would be cut to 0.
    camera->SetPixelSize(std::max(1, static_cast<int>(screen.x)),
                         std::max(1, static_cast<int>(screen.y)));
}

}  // namespace Engine
