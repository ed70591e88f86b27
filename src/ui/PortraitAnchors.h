#pragma once
// A second set of anchors for a widget on a screen taller than wide (a phone held upright): the
// inspector's card becomes a sheet along the bottom edge, so the room above it stays in view.
// The authored anchors return when the screen is wider than tall again.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace Ui {

class PortraitAnchors : public Engine::Component {
    KORVAN_OBJECT(PortraitAnchors, Engine::Component)
public:
    // None when created: the widget on this object.
    Engine::Ref<Engine::Widget> widget;
    Engine::WidgetAnchor leftAnchor;
    Engine::WidgetAnchor rightAnchor;
    Engine::WidgetAnchor bottomAnchor;
    Engine::WidgetAnchor topAnchor;

    // enabled, widget, leftAnchor, rightAnchor, bottomAnchor, topAnchor.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Puts the anchors for the screen's current shape on the widget.
    void Apply();
    [[nodiscard]] bool IsPortrait() const { return portrait; }

protected:
    void OnCreate() override;
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }

private:
    struct Anchors {
        Engine::WidgetAnchor left, right, bottom, top;
    };
    static Anchors Of(const Engine::Widget& target);
    static void Put(Engine::Widget& target, const Anchors& anchors);

    Anchors authored;
    bool portrait = false;
};

}  // namespace Ui
