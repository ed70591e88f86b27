/*
 * Makes the shell's classes known to the configurator module and gives layouts named access to
 * three of their methods.
 */
#include "shell/ShellTypes.h"

#include "platform/reflect/MethodRegistry.h"
#include "shell/ActiveStateDebugger.h"
#include "shell/AssemblyUtils.h"
#include "shell/BetterEvent.h"
#include "shell/Console.h"
#include "shell/Game.h"
#include "shell/GameEvent.h"
#include "shell/GameEventListener.h"

namespace Shell {

void RegisterShellTypes() {
    CodeModule& module = AssemblyUtils::Module(configuratorModuleName);
    // No interfaces are listed here, so a class first declared by these calls answers false to
    // every Declares() query.
    module.Declare<Game>();
    module.Declare<GameEvent>();
    module.Declare<GameEventListener>();
    module.Declare<BetterEvent>();
    module.Declare<Console>();
    module.Declare<ActiveStateDebugger>();

    Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    // Layouts refer to the string, so it must stay the same even if the C++ method is renamed.
    methods.Register<GameEvent>("Raise", &GameEvent::Raise);
    methods.Register<GameEventListener>("OnEventRaised", &GameEventListener::OnEventRaised);
    methods.Register<BetterEvent>("Trigger", &BetterEvent::Trigger);
}

}  // namespace Shell
