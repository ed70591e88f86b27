#pragma once
// The maker's snap drag: locked modules pass the drag to their parent, modules locked to their
// parent product stay among its points, doors mirror away from a neighbour's hinge, and every
// drop ends as a recorded move or creation, a return to the old place, or a removal.

#include "core/DraggableSnap.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Event.h"

namespace Furniture {

class KorvanDraggableSnap : public StandardConfigurator::DraggableSnap {
    KORVAN_OBJECT(KorvanDraggableSnap, StandardConfigurator::DraggableSnap)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The module cannot be dragged: a drag on it drags its parent.
    bool locked = false;
    // The point held when the current drag began; none for a module just created from a menu.
    Engine::Ref<StandardConfigurator::SnapPoint> startPoint;

    // Raised for every module; nothing in the application listens, they are for extensions.
    static Engine::Event<KorvanDraggableSnap&> onDragStart;
    // The point offered this frame, or none.
    static Engine::Event<KorvanDraggableSnap&, StandardConfigurator::SnapPoint*> onDrag;
    static Engine::Event<KorvanDraggableSnap&> onDragEnd;

    void OnDragStart() override;
    void OnDrag() override;
    void OnDragEnd() override;

    // The one-button popup naming the product whose placement failed.
    void ShowBlockedByMessage(StandardConfigurator::Product& blockedBy);
    // Turns the module into its mirror image along its local x axis.
    void Mirror();

private:
    // Offers only the points of the product the drag started on.
    void DragAmongParentPoints(StandardConfigurator::Product& parent);
    // Mirrors the module when one of its hinges meets another; no point is offered when the
    // mirror image clashes too.
    void AvoidHingeClash();
    [[nodiscard]] bool HingesFree() const;
    void AttachAndRecord(StandardConfigurator::SnapPoint& target);
    void ReportBlocked();
    // An existing module dropped where it cannot go is erased where it stood, undoably, and its
    // drag's end is raised; a new one is discarded without a hook.
    void RemoveAfterFailedDrop();
};

}  // namespace Furniture
