#pragma once
// A snap module moved from one snap point to another (either may be none).

#include "core/Fwd.h"
#include "platform/reflect/Ref.h"
#include "undo/Command.h"

namespace StandardConfigurator {

class SetSnapCommand : public Command {
public:
    SetSnapCommand(DraggableSnap& snap, SnapPoint* from, SnapPoint* to);

    void Undo() override;
    void Redo() override;

    Engine::Ref<DraggableSnap> snap;
    Engine::Ref<SnapPoint> from;
    Engine::Ref<SnapPoint> to;

private:
    // Tells a point that was none from one destroyed since: the module is not detached for a
    // point that no longer exists.
    bool fromWasSet = false;
    bool toWasSet = false;
};

}  // namespace StandardConfigurator
