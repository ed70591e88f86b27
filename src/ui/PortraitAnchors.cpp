/*
 * Swaps a widget between two sets of anchors as the screen turns. OnCreate saves the widget's own
 * set, and Apply, run on enabling and every frame, writes a set only when the shape differs from
 * the `portrait` flag.
 */
#include "ui/PortraitAnchors.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRoot.h"

namespace Ui {

void PortraitAnchors::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("widget", widget);
    visitor("leftAnchor", leftAnchor);
    visitor("rightAnchor", rightAnchor);
    visitor("bottomAnchor", bottomAnchor);
    visitor("topAnchor", topAnchor);
}

void PortraitAnchors::OnCreate() {
    if (!widget)
        widget = GetComponent<Engine::Widget>();
    // Has to be read before Apply first writes the upright set, or the authored anchors would be
    // lost.
    if (widget)
        authored = Of(*widget);
}

PortraitAnchors::Anchors PortraitAnchors::Of(const Engine::Widget& target) {
    return {target.leftAnchor, target.rightAnchor, target.bottomAnchor, target.topAnchor};
}

void PortraitAnchors::Put(Engine::Widget& target, const Anchors& anchors) {
    target.leftAnchor = anchors.left;
    target.rightAnchor = anchors.right;
    target.bottomAnchor = anchors.bottom;
    target.topAnchor = anchors.top;
    target.UpdateAnchors();
}

void PortraitAnchors::Apply() {
    Engine::Widget* target = widget.Get();
    const Engine::UiRoot* root = Engine::UiRoot::Of(GetObject());
    // Leaves `portrait` as it was, so a later frame tries the swap again.
    if (target == nullptr || root == nullptr)
        return;
    const glm::vec2 screen = root->GetScreenSize();
    // A square screen counts as wide: 1080 x 1920 is upright, 1000 x 1000 is not.
    const bool upright = screen.y > screen.x;
    if (upright == portrait)
        return;
    portrait = upright;
    Put(*target, portrait ? Anchors{leftAnchor, rightAnchor, bottomAnchor, topAnchor} : authored);
}

}  // namespace Ui
