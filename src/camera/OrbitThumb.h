#pragma once
// An on-screen thumb stick: while held, its knob follows the pointer on a short leash and the
// deflection turns the orbit camera; gestures are locked meanwhile.

#include <glm/vec2.hpp>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiPointerHandler.h"

namespace StandardConfigurator {

class OrbitThumb : public Engine::Component, public Engine::UiPointerHandler {
    KORVAN_OBJECT(OrbitThumb, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Degrees per second at full deflection.
    float maxSpeed = 1.0f;
    // The movable knob, a UI element under the thumb's UI root.
    Engine::Ref<Engine::SceneObject> knob;
    // Pixels.
    float knobLeash = 10.0f;
    bool isPressed = false;

    void OnUiPress(bool isDown) override;

protected:
    void OnFrame() override;

private:
    // The thumb's centre in screen pixels; none without a UI root above it.
    [[nodiscard]] bool ScreenCentre(glm::vec2& centre) const;
    void PlaceKnob(glm::vec2 screen);
};

}  // namespace StandardConfigurator
