#pragma once
// Registers the dynamic-variable store's asset type by name for authored data.

void RegisterDVarTypes();
