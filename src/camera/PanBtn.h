#pragma once
// An on-screen button that moves the orbit camera's pivot along a world axis while it is held.

#include "camera/CameraTypes.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiPointerHandler.h"

namespace StandardConfigurator {

class PanBtn : public Engine::Component, public Engine::UiPointerHandler {
    KORVAN_OBJECT(PanBtn, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    PanDirection direction = PanDirection::Up;
    // Metres per second.
    float speed = 1.0f;
    bool isPressed = false;

    void OnUiPress(bool isDown) override { isPressed = isDown; }

protected:
    void OnFrame() override;
};

}  // namespace StandardConfigurator
