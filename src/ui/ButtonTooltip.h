#pragma once
// A tooltip under a button that shows briefly after each click: fully visible for one second,
// then fading out over the next.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"
#include "platform/ui/UiPointerHandler.h"

namespace Ui {

class ButtonTooltip : public Engine::Component, public Engine::UiPointerHandler {
    KORVAN_OBJECT(ButtonTooltip, Engine::Component)
public:
    // None when created: the first label on this object or among its children.
    Engine::Ref<Engine::Label> tooltip;
    // World time, in seconds, at which the tooltip has faded out.
    float lastClick = 0;

    // enabled, tooltip, lastClick.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void OnClick();
    void OnUiClick() override { OnClick(); }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void SetAlpha(float alpha);
};

}  // namespace Ui
