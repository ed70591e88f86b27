#pragma once
// An on-screen button that moves the orbit camera towards or away from its pivot while held.

#include "camera/CameraTypes.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiPointerHandler.h"

namespace StandardConfigurator {

class ZoomBtn : public Engine::Component, public Engine::UiPointerHandler {
    KORVAN_OBJECT(ZoomBtn, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    ZoomDirection direction = ZoomDirection::In;
    // Metres per second.
    float speed = 1.0f;
    bool isPressed = false;

    void OnUiPress(bool isDown) override { isPressed = isDown; }

protected:
    void OnFrame() override;
};

}  // namespace StandardConfigurator
