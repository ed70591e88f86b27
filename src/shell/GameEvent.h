#pragma once
// An authored event asset ("event/start") that scene components listen to through
// GameEventListener; raising it also raises the events it forwards to. The forward lists must
// not form a cycle.

#include <vector>

#include "platform/reflect/Asset.h"
#include "platform/reflect/Ref.h"

namespace Shell {
class GameEventListener;
}  // namespace Shell

namespace Shell {

class GameEvent : public Engine::Asset {
    KORVAN_OBJECT(GameEvent, Engine::Asset)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The listeners' responses, last registered first, then each forward event in order.
    void Raise();
    // Appends, without a duplicate check.
    void RegisterListener(GameEventListener& listener);
    // Removes the first occurrence.
    void UnregisterListener(GameEventListener& listener);

    // Filled at run time by the enabled listeners.
    std::vector<Engine::Ref<GameEventListener>> listeners;
    // Raised after this event's own listeners, in order.
    std::vector<Engine::Ref<GameEvent>> forward;
};

}  // namespace Shell
