#include "undo/SetSnapCommand.h"

#include "core/DraggableSnap.h"
#include "core/Product.h"
#include "core/SnapPoint.h"

namespace StandardConfigurator {

namespace {

void Apply(const Engine::Ref<DraggableSnap>& snap, const Engine::Ref<SnapPoint>& point,
           bool pointWasSet) {
    if (!snap || (pointWasSet && !point))
        return;
    SetSnapCommand::Attach(*snap, point.Get());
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

bool SetSnapCommand::Attach(DraggableSnap& snap, SnapPoint* point) {
    const bool attached = snap.SetPoint(point);
    // Placing a module moves only the module itself; a surface product's placement carries its
    // load along, and a module's has to as well.
    if (Product* module = snap.product())
        module->UpdateAttachedPositions(true);
    return attached;
}

}  // namespace StandardConfigurator
