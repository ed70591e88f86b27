#pragma once
// Registers the dynamic-variable store's asset type and the binding components by name for
// authored data, and the binding methods layouts may call.

namespace Dvar {

void RegisterDVarTypes();

}  // namespace Dvar
