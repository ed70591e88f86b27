#pragma once
// Registers the AR mode's types for authored data and the AR button's method for layouts.

namespace Ar {

void RegisterArModeTypes();

}  // namespace Ar
