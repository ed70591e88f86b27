/*
 * Ties a component's enabled time to its registration with a GameEvent, whose Raise then reaches
 * the bound handlers through OnEventRaised.
 */
#include "shell/GameEventListener.h"

#include "shell/GameEvent.h"

namespace Shell {

void GameEventListener::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("gameEvent", gameEvent);
    visitor("response", response);
}

void GameEventListener::OnEventRaised() {
    response.Invoke();
}

void GameEventListener::OnEnable() {
    if (GameEvent* event = gameEvent.Get()) {
        event->RegisterListener(*this);
        registeredWith = event;
    }
}

void GameEventListener::OnDisable() {
    // Uses the event recorded in OnEnable, as `gameEvent` may name another by now.
    if (GameEvent* event = registeredWith.Get()) {
        event->UnregisterListener(*this);
    }
    registeredWith.Reset();
}

}  // namespace Shell
