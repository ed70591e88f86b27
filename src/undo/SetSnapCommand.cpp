#include "undo/SetSnapCommand.h"

#include "core/DraggableSnap.h"
#include "core/SnapPoint.h"

namespace StandardConfigurator {

namespace {

void Apply(const Engine::Ref<DraggableSnap>& snap, const Engine::Ref<SnapPoint>& point,
           bool pointWasSet) {
    if (!snap || (pointWasSet && !point))
        return;
    snap->SetPoint(point.Get());
}

}  // namespace

SetSnapCommand::SetSnapCommand(DraggableSnap& snapModule, SnapPoint* fromPoint, SnapPoint* toPoint)
    : snap(snapModule),
      from(fromPoint),
      to(toPoint),
      fromWasSet(fromPoint != nullptr),
      toWasSet(toPoint != nullptr) {}

void SetSnapCommand::Undo() {
    Apply(snap, from, fromWasSet);
}

void SetSnapCommand::Redo() {
    Apply(snap, to, toWasSet);
}

}  // namespace StandardConfigurator
