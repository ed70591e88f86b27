/*
 * Exposes an authored event to layouts and raises it through one call.
 */
#include "shell/BetterEvent.h"

namespace Shell {

void BetterEvent::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("trigger", trigger);
}

void BetterEvent::Trigger() {
    trigger.Invoke();
}

}  // namespace Shell
