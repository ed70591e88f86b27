#pragma once
// A snap module moved from one snap point to another (either may be none). The modules it
// carries go with it both ways.

#include "core/Fwd.h"
#include "platform/reflect/Ref.h"
#include "undo/Command.h"

namespace StandardConfigurator {

class SetSnapCommand : public Command {
public:
    SetSnapCommand(DraggableSnap& snap, SnapPoint* from, SnapPoint* to);

    void Undo() override;
    void Redo() override;

    // DraggableSnap::SetPoint, then what rests on the module follows it, as it does during a
    // drag; the history puts modules back through this alone. False when another module holds
    // the point (the module is then detached where it is, and its load stays on it).
    static bool Attach(DraggableSnap& snap, SnapPoint* point);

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
