// The scene tools' screen parts, registered by name for the tools layout, with the methods
// their buttons call.

#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/BuildChecksPanel.h"
#include "ui/MeasurerToggle.h"
#include "ui/SpanTool.h"
#include "ui/ToolsBar.h"
#include "ui/UiLayerTypes.h"
#include "ui/UndoButtons.h"

namespace Ui {

// Registers five component types, then the methods that can be called by name on four of them;
// ToolsBar has none, since its late-frame hook drives it.
void RegisterToolTypes() {
    Engine::TypeRegistry& types = Engine::TypeRegistry::Instance();
    types.Register<ToolsBar>();
    types.Register<MeasurerToggle>();
    types.Register<UndoButtons>();
    types.Register<BuildChecksPanel>();
    types.Register<SpanTool>();

    // The strings are the names the layout's buttons use, so they must stay the same when a C++
    // method is renamed. SpanTool's Place takes a row index and is not among them.
    Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    methods.Register<MeasurerToggle>("Toggle", &MeasurerToggle::Toggle);
    methods.Register<UndoButtons>("Undo", &UndoButtons::Undo);
    methods.Register<UndoButtons>("Redo", &UndoButtons::Redo);
    methods.Register<BuildChecksPanel>("Toggle", &BuildChecksPanel::Toggle);
    methods.Register<SpanTool>("ChooseFloor", &SpanTool::ChooseFloor);
    methods.Register<SpanTool>("ChooseWall", &SpanTool::ChooseWall);
    methods.Register<SpanTool>("UseWidth", &SpanTool::UseWidth);
}

}  // namespace Ui
