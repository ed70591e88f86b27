/*
 * Carries out one authored call by looking up the method name for the target's runtime type and
 * passing it the argument text.
 */
#include "platform/scene/AuthoredEvent.h"

#include "platform/log/Log.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeInfo.h"

namespace Engine {

void PersistentCall::Invoke() const {
    Object* object = target.GetObject();
    if (object == nullptr) {
        return;
    }
    const MethodRegistry::Invoker* invoker =
        MethodRegistry::Instance().Find(object->GetType(), method);
    // Names come from data, so an unknown one shows up only when the event is raised.
    if (invoker == nullptr) {
        Log::Warning(std::string("AuthoredEvent: ") + object->GetType().name + " has no method \"" +
                         method + "\" that authored events can call",
                     object);
        return;
    }
    (*invoker)(*object, argument);
}

}  // namespace Engine
