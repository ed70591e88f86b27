#pragma once
// Marks a UI element whose press must not move the camera: the orbit camera is switched off
// while the press is held, which also freezes its gliding.

#include "platform/scene/Component.h"
#include "platform/ui/UiPointerHandler.h"

namespace StandardConfigurator {

class IgnoreCameraControls : public Engine::Component, public Engine::UiPointerHandler {
    KORVAN_OBJECT(IgnoreCameraControls, Engine::Component)
public:
    void OnUiPress(bool isDown) override;
};

}  // namespace StandardConfigurator
