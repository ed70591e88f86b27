#pragma once
// Registers the screen layer's component types by name for authored layouts, and the window and
// popup methods layouts may call.

namespace Ui {

void RegisterUiLayerTypes();

// One per group of the screen layer, each in its own file; RegisterUiLayerTypes calls them.
void RegisterControlTypes();
void RegisterMenuTypes();
void RegisterToolTypes();

}  // namespace Ui
