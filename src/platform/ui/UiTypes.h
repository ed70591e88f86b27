#pragma once
// Registration of the UI toolkit's component and asset types for authored layouts.

namespace Engine {

void RegisterUiTypes();

}  // namespace Engine
