#include "dvar/DVarTypes.h"

#include "dvar/DVarContainer.h"
#include "platform/reflect/TypeRegistry.h"

void RegisterDVarTypes() {
    Engine::TypeRegistry::Instance().Register<DVarContainer>();
}
