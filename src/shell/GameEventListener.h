#pragma once
// Listens to a GameEvent while enabled and answers it with handlers bound in the layout.

#include "platform/reflect/Ref.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"

namespace Shell {
class GameEvent;
}  // namespace Shell

namespace Shell {

class GameEventListener : public Engine::Component {
    KORVAN_OBJECT(GameEventListener, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Raises `response`.
    void OnEventRaised();

    Engine::Ref<GameEvent> gameEvent;
    Engine::AuthoredEvent<> response;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The event registered with, so that changing `gameEvent` while enabled leaves no listener
    // behind.
    Engine::Ref<GameEvent> registeredWith;
};

}  // namespace Shell
