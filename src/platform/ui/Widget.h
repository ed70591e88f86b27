#pragma once
// The base of every UI element: a rectangle of a size around a pivot on its scene object, with a
// colour, a depth among its siblings in draw order, and optional anchors that place its edges
// against a parent rectangle. Geometry is in the virtual pixels of the UI root above it.

#include <optional>

#include <glm/vec2.hpp>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiMath.h"

namespace Engine {

class Panel;
class UiRoot;
class Widget;
struct UiDrawItem;

// Which side of the size follows the other when one is set.
enum class AspectRatioSource { Free, BasedOnWidth, BasedOnHeight };
KORVAN_ENUM_TABLE(AspectRatioSource, {"Free", 0}, {"BasedOnWidth", 1}, {"BasedOnHeight", 2})

// One edge of a widget tied to a rectangle: the target widget's, or the parent rectangle (the
// nearest widget above, else the UI root) when no target is set.
struct WidgetAnchor {
    bool active = false;
    Ref<Widget> target;
    // 0 is the rectangle's left (bottom) edge, 1 its right (top) edge.
    float relative = 0;
    // Virtual pixels added to that point.
    float absolute = 0;

    void VisitFields(FieldVisitor& visitor);
};

class Widget : public Component {
    KORVAN_OBJECT(Widget, Component)
public:
    float width = 100;
    float height = 100;
    Pivot pivot = Pivot::Center;
    // The alpha is the colour's; children multiply it into theirs.
    Color color = Color::White();
    // Higher depths draw over lower ones under the same panel; ties keep tree order.
    int depth = 0;
    // Catches the pointer even without a handler on its object (a window background that keeps
    // presses from reaching the room behind it).
    bool interactive = false;
    AspectRatioSource keepAspectRatio = AspectRatioSource::Free;
    // Width over height, kept when keepAspectRatio is not Free.
    float aspectRatio = 1;
    WidgetAnchor leftAnchor;
    WidgetAnchor rightAnchor;
    WidgetAnchor bottomAnchor;
    WidgetAnchor topAnchor;

    // enabled, width, height, pivot, color, depth, interactive, keepAspectRatio, aspectRatio,
    // leftAnchor, rightAnchor, bottomAnchor, topAnchor.
    void VisitFields(FieldVisitor& visitor) override;

    [[nodiscard]] float GetAlpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // The own alpha times that of every widget above it.
    [[nodiscard]] float GetFinalAlpha() const;
    [[nodiscard]] Color GetFinalColor() const;

    [[nodiscard]] glm::vec2 GetSize() const { return {width, height}; }
    // The side keepAspectRatio names drives the other one.
    void SetWidth(float value);
    void SetHeight(float value);
    void SetSize(float newWidth, float newHeight);

    // The rectangle in the object's own space: the pivot sits at the origin.
    [[nodiscard]] Rect GetLocalRect() const;
    // In the root's virtual pixels; in world units when there is no root above.
    [[nodiscard]] Rect GetVirtualRect() const;
    // In screen pixels, origin at the bottom left.
    [[nodiscard]] Rect GetScreenRect() const;
    // What the clipping panels above leave visible, in virtual pixels; none when nothing clips.
    [[nodiscard]] std::optional<Rect> GetClipRect() const;

    [[nodiscard]] UiRoot* GetRoot() const;
    // The nearest panel above this widget (a panel is not its own).
    [[nodiscard]] Panel* GetPanel() const;
    // Active, enabled and not faded out.
    [[nodiscard]] bool IsVisible() const;
    // The event system hits it: interactive, or a pointer handler sits on its object.
    [[nodiscard]] bool IsHitTarget() const;

    [[nodiscard]] bool HasAnchors() const;
    // Lets code size the widget: every anchor is turned off.
    void DetachAnchors();
    // Ties all four edges to `target` (none: the parent rectangle) with the given pixel insets.
    void SetAnchors(Widget* target, float left, float bottom, float right, float top);
    // Places the anchored edges now; the UI layout phase does this every frame.
    void UpdateAnchors();
    // Sizes and moves the widget so that its virtual rectangle becomes `rect` (rotation aside).
    void SetVirtualRect(const Rect& rect);

    // Sizes the widget to its content's natural pixel size; only content widgets have one.
    virtual void MakePixelPerfect() {}
    // Fills in what the renderer needs beyond the rectangle and colour; false when the widget
    // draws nothing itself.
    virtual bool AppendDrawData(UiDrawItem& item) const;

private:
    [[nodiscard]] Rect GetParentRect() const;
    [[nodiscard]] static float AnchorPoint(const WidgetAnchor& anchor, float low, float high);
};

}  // namespace Engine
