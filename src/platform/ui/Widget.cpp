/*
 * Computes where a widget lies, how opaque it is and what clips it, by walking up the object tree
 * on every call. Sizes are stored in local units, while anchors work in the root's virtual space:
 * UpdateAnchors reads the current rectangles, places the edges, and SetVirtualRect turns the
 * result back into a size and a local position. The results depend on the ancestors' present
 * state, so parents and anchor targets need to be in place before the widgets that follow them.
 */
#include "platform/ui/Widget.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiPointerHandler.h"
#include "platform/ui/UiRoot.h"

namespace Engine {
namespace {

// Below this a widget counts as faded out: it is neither drawn nor hit.
constexpr float kVisibleAlpha = 0.001f;

// The first widget on `node`, other than `except`.
Widget* FirstWidgetOn(const SceneObject& node, const Widget* except) {
    // Component order decides which widget stands for an object that carries several.
    for (Widget* widget : node.GetComponents<Widget>()) {
        if (widget != except) {
            return widget;
        }
    }
    return nullptr;
}

}  // namespace

void WidgetAnchor::VisitFields(FieldVisitor& visitor) {
    visitor("active", active);
    visitor("target", target);
    visitor("relative", relative);
    visitor("absolute", absolute);
}

void Widget::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("width", width);
    visitor("height", height);
    visitor("pivot", pivot);
    visitor("color", color);
    visitor("depth", depth);
    visitor("interactive", interactive);
    visitor("keepAspectRatio", keepAspectRatio);
    visitor("aspectRatio", aspectRatio);
    visitor("leftAnchor", leftAnchor);
    visitor("rightAnchor", rightAnchor);
    visitor("bottomAnchor", bottomAnchor);
    visitor("topAnchor", topAnchor);
}

float Widget::GetFinalAlpha() const {
    float alpha = color.a;
    // A panel fades the other widgets of its own object too.
    if (const Panel* panel = GetObject().GetComponent<Panel>(); panel && panel != this) {
        alpha *= panel->color.a;
    }
    // Each ancestor contributes one factor, that of its first widget, even if that widget is
    // disabled. An alpha of 0.8 under two parents of 0.5 ends at 0.2.
    for (const SceneObject* node = GetObject().GetParent(); node; node = node->GetParent()) {
        if (const Widget* above = FirstWidgetOn(*node, nullptr)) {
            alpha *= above->color.a;
        }
    }
    return alpha;
}

Color Widget::GetFinalColor() const {
    return {color.r, color.g, color.b, GetFinalAlpha()};
}

void Widget::SetWidth(float value) {
    width = value;
    // Writes the other field directly instead of calling its setter. With a ratio of 2, a width of
    // 200 sets the height to 100; a ratio of 0 or less leaves the height alone.
    if (keepAspectRatio == AspectRatioSource::BasedOnWidth && aspectRatio > 0) {
        height = width / aspectRatio;
    }
}

void Widget::SetHeight(float value) {
    height = value;
    if (keepAspectRatio == AspectRatioSource::BasedOnHeight && aspectRatio > 0) {
        width = height * aspectRatio;
    }
}

// Takes both sides as given, without applying the aspect ratio.
void Widget::SetSize(float newWidth, float newHeight) {
    width = newWidth;
    height = newHeight;
}

Rect Widget::GetLocalRect() const {
    const glm::vec2 offset = UiMath::GetPivotOffset(pivot);
    // The object's origin sits at the pivot: a centred 100 by 40 widget spans -50 to 50 and -20 to
    // 20.
    return {-offset.x * width, -offset.y * height, width, height};
}

Rect Widget::GetVirtualRect() const {
    const UiRoot* root = GetRoot();
    // Without a root the rectangle comes out in world space.
    return UiMath::TransformRect(
        UiMath::RelativeMatrix(GetObject(), root ? &root->GetObject() : nullptr), GetLocalRect());
}

Rect Widget::GetScreenRect() const {
    const UiRoot* root = GetRoot();
    return root ? root->VirtualToScreen(GetVirtualRect()) : GetVirtualRect();
}

std::optional<Rect> Widget::GetClipRect() const {
    std::optional<Rect> clip;
    // Walks outward through the enclosing panels and narrows the region at each one that clips. No
    // value means nothing clips, whereas regions that do not meet give a zero-sized rectangle.
    for (const Panel* panel = GetPanel(); panel; panel = panel->GetPanel()) {
        if (panel->IsClipping()) {
            const Rect region = panel->GetVirtualRect();
            clip = clip ? UiMath::Intersect(*clip, region) : region;
        }
    }
    return clip;
}

UiRoot* Widget::GetRoot() const {
    return UiRoot::Of(GetObject());
}

Panel* Widget::GetPanel() const {
    // A panel must not find itself here, or the outward walk in GetClipRect would never end; it
    // starts its search at the parent.
    if (!dynamic_cast<const Panel*>(this)) {
        if (Panel* sameObject = GetObject().GetComponent<Panel>()) {
            return sameObject;
        }
    }
    const SceneObject* parent = GetObject().GetParent();
    return parent ? parent->GetComponentInParent<Panel>(true) : nullptr;
}

bool Widget::IsVisible() const {
    return IsActiveAndEnabled() && GetFinalAlpha() >= kVisibleAlpha;
}

bool Widget::IsHitTarget() const {
    if (interactive) {
        return true;
    }
    const SceneObject& object = GetObject();
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        // The handler interface is not a Component but sits beside it as a second base, so each
        // component is tested with a cast.
        if (dynamic_cast<const UiPointerHandler*>(&object.GetComponentAt(i))) {
            return true;
        }
    }
    return false;
}

bool Widget::HasAnchors() const {
    return leftAnchor.active || rightAnchor.active || bottomAnchor.active || topAnchor.active;
}

void Widget::DetachAnchors() {
    // Only the flags are cleared; targets and offsets keep their values.
    leftAnchor.active = rightAnchor.active = bottomAnchor.active = topAnchor.active = false;
}

// The four numbers are insets, so the right and top ones are negated: 10 on the left and right of
// a target spanning 0 to 200 puts the edges at 10 and 190. The widget itself moves only at the
// next UpdateAnchors.
void Widget::SetAnchors(Widget* target, float left, float bottom, float right, float top) {
    leftAnchor = {true, target, 0, left};
    bottomAnchor = {true, target, 0, bottom};
    rightAnchor = {true, target, 1, -right};
    topAnchor = {true, target, 1, -top};
}

float Widget::AnchorPoint(const WidgetAnchor& anchor, float low, float high) {
    // From 100 to 300, a relative 0.5 with an absolute -20 lands on 180.
    return low + (high - low) * anchor.relative + anchor.absolute;
}

Rect Widget::GetParentRect() const {
    // Objects without a widget are passed over, so plain grouping objects do not interrupt
    // anchoring.
    for (const SceneObject* node = GetObject().GetParent(); node; node = node->GetParent()) {
        if (const Widget* above = FirstWidgetOn(*node, nullptr)) {
            return above->GetVirtualRect();
        }
    }
    const UiRoot* root = GetRoot();
    return root ? root->GetRect() : Rect();
}

void Widget::UpdateAnchors() {
    if (!HasAnchors()) {
        return;
    }
    // All rectangles are read before the widget is moved, since the edges that have no anchor are
    // worked out from its old place.
    const Rect current = GetVirtualRect();
    const Rect parentRect = GetParentRect();
    const auto targetRect = [&parentRect](const WidgetAnchor& anchor) {
        return anchor.target ? anchor.target->GetVirtualRect() : parentRect;
    };
    float xMin = current.xMin();
    float xMax = current.xMax();
    float yMin = current.yMin();
    float yMax = current.yMax();
    const auto place = [](const WidgetAnchor& low, const WidgetAnchor& high, float lowPoint,
                          float highPoint, float& min, float& max) {
        // Two active anchors stretch the axis, one shifts it at its old size, and none leaves it
        // alone. A widget 50 wide with only its right edge anchored at 190 ends up from 140 to
        // 190.
        const float size = max - min;
        if (low.active) {
            min = lowPoint;
            max = high.active ? highPoint : min + size;
        } else if (high.active) {
            max = highPoint;
            min = max - size;
        }
    };
    const Rect left = targetRect(leftAnchor);
    const Rect right = targetRect(rightAnchor);
    const Rect bottom = targetRect(bottomAnchor);
    const Rect top = targetRect(topAnchor);
    place(leftAnchor, rightAnchor, AnchorPoint(leftAnchor, left.xMin(), left.xMax()),
          AnchorPoint(rightAnchor, right.xMin(), right.xMax()), xMin, xMax);
    place(bottomAnchor, topAnchor, AnchorPoint(bottomAnchor, bottom.yMin(), bottom.yMax()),
          AnchorPoint(topAnchor, top.yMin(), top.yMax()), yMin, yMax);

    SetVirtualRect(Rect::MinMaxRect(xMin, yMin, xMax, yMax));
}

void Widget::SetVirtualRect(const Rect& rect) {
    const UiRoot* root = GetRoot();
    const SceneObject* rootObject = root ? &root->GetObject() : nullptr;
    const glm::vec2 scale = UiMath::ScaleOf(UiMath::RelativeMatrix(GetObject(), rootObject));
    // Divides out the accumulated scale, so a virtual width of 200 at scale 2 is stored as 100. A
    // scale of zero on either axis leaves the size as it was.
    if (scale.x > 0 && scale.y > 0) {
        width = rect.width / scale.x;
        height = rect.height / scale.y;
    }
    const glm::vec2 offset = UiMath::GetPivotOffset(pivot);
    // The object's position is its pivot, not its corner: a centred rectangle at (100, 50) sized
    // 200 by 100 puts it at (200, 100).
    const glm::vec2 pivotPoint = rect.min() + offset * rect.size();
    const SceneObject* parent = GetObject().GetParent();
    const glm::mat4 parentToRoot =
        parent ? UiMath::RelativeMatrix(*parent, rootObject) : glm::mat4(1.0f);
    // A local position is measured in the parent's space, so the parent's matrix is inverted, not
    // the widget's own.
    const glm::vec4 local = glm::inverse(parentToRoot) * glm::vec4(pivotPoint, 0.0f, 1.0f);
    Transform& transform = GetTransform();
    // The old z is kept, as the rectangle carries no depth.
    transform.SetLocalPosition({local.x, local.y, transform.localPosition.z});
}

bool Widget::AppendDrawData(UiDrawItem& item) const {
    (void)item;
    // A plain widget contributes nothing to draw and leaves the item untouched.
    return false;
}

}  // namespace Engine
