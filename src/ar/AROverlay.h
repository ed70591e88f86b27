#pragma once
// The hint over the camera picture while no marker is recognised ("point the camera at the
// printed marker"): fully shown in AR while nothing is tracked, transparent while a marker is,
// and kept hidden outside AR.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace Ar {

class AROverlay : public Engine::Component {
    KORVAN_OBJECT(AROverlay, Engine::Component)
public:
    // The widget whose alpha is driven; the one on this object when not authored.
    Engine::Ref<Engine::Widget> widget;
    bool startHidden = true;
    bool hidden = true;

    // enabled, widget, startHidden.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The overlay created last that still exists, or none.
    [[nodiscard]] static AROverlay* GetInstance() { return instance.Get(); }

    // Alpha 1 and not hidden.
    void Show();
    // Alpha 0 and hidden.
    void Hide();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetAlpha(float alpha);

    static Engine::Ref<AROverlay> instance;
};

}  // namespace Ar
