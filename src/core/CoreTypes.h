#pragma once
// Registers the configurator core's reflected types by name, for authored data.

namespace StandardConfigurator {

void RegisterCoreTypes();

// One per group of the core, each in its own file.
void RegisterProductTypes();
void RegisterSurfaceTypes();
void RegisterSnapTypes();

}  // namespace StandardConfigurator
