#pragma once
// Lets a layout raise a configured event with one call, bound to buttons or other events.

#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"

namespace Shell {

class BetterEvent : public Engine::Component {
    KORVAN_OBJECT(BetterEvent, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Raises `trigger`.
    void Trigger();

    Engine::AuthoredEvent<> trigger;
};

}  // namespace Shell
