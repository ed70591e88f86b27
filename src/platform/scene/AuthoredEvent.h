#pragma once
// An event with handlers bound in authored data (a target object, the name of one of its
// registered methods and an argument text) besides the handlers code adds. Layouts wire buttons
// and bindings to their windows with it:
//
//     "onClick": {"calls": [{"target": "ref:window#PricelistWindow", "method": "Open"}]}

#include <string>
#include <vector>

#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Event.h"

namespace Engine {

struct PersistentCall {
    Ref<Object> target;
    std::string method;
    std::string argument;

    void VisitFields(FieldVisitor& visitor) {
        visitor("target", target);
        visitor("method", method);
        visitor("argument", argument);
    }
    // Calls the method; a missing target is skipped, an unknown method logged as a warning.
    void Invoke() const;
};

template <class... Args>
class AuthoredEvent {
public:
    // Code handlers first, then the authored calls in their authored order.
    void Invoke(Args... args) const {
        listeners.Invoke(args...);
        for (const PersistentCall& call : calls) {
            call.Invoke();
        }
    }
    int AddListener(typename Event<Args...>::Handler handler) {
        return listeners.AddListener(std::move(handler));
    }
    void RemoveListener(int id) { listeners.RemoveListener(id); }
    // Code handlers only; the authored calls stay.
    void RemoveAllListeners() { listeners.RemoveAllListeners(); }
    [[nodiscard]] std::size_t GetHandlerCount() const {
        return listeners.GetListenerCount() + calls.size();
    }

    void VisitFields(FieldVisitor& visitor) { visitor("calls", calls); }

    std::vector<PersistentCall> calls;

private:
    Event<Args...> listeners;
};

}  // namespace Engine
