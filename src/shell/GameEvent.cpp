#include "shell/GameEvent.h"

#include "platform/reflect/FieldVisitor.h"
#include "shell/GameEventListener.h"

namespace Shell {

void GameEvent::VisitFields(Engine::FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor("forward", forward);
}

void GameEvent::Raise() {
    // Backwards, so that a response may disable (and so unregister) its own listener.
    for (std::size_t i = listeners.size(); i-- > 0;) {
        // A response that removed several listeners leaves indices past the end.
        if (i >= listeners.size()) {
            continue;
        }
        if (GameEventListener* listener = listeners[i].Get()) {
            listener->OnEventRaised();
        }
    }
    for (std::size_t i = 0; i < forward.size(); ++i) {
        if (GameEvent* next = forward[i].Get()) {
            next->Raise();
        }
    }
}

void GameEvent::RegisterListener(GameEventListener& listener) {
    listeners.emplace_back(listener);
}

void GameEvent::UnregisterListener(GameEventListener& listener) {
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->Get() == &listener) {
            listeners.erase(it);
            return;
        }
    }
}

}  // namespace Shell
