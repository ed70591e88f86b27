#pragma once
// Registers the application shell's types in the configurator's code module and the methods
// layouts may call on them (GameEvent "Raise", GameEventListener "OnEventRaised", BetterEvent
// "Trigger").

// The code module of the configurator's own classes, as the type scan names it.

namespace Shell {

inline constexpr const char* configuratorModuleName = "configurator";

void RegisterShellTypes();

}  // namespace Shell
