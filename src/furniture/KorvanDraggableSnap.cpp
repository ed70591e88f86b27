/*
 * Drives the drag of a module from snap point to snap point. Starting a drag stores the point the
 * module stands on; each drag step then chooses a hovered point, either among the parent's points
 * or freely with a hinge check; the release compares the two. A new point is taken and recorded
 * for undo, the same point is taken again without a record, and no point removes the module. The
 * static events tell listeners about each stage, and a locked module skips all of this.
 */
#include "furniture/KorvanDraggableSnap.h"

#include <vector>

#include "core/Product.h"
#include "core/SnapPoint.h"
#include "dvar/DVar.h"
#include "furniture/HingeBlocker.h"
#include "furniture/KorvanProduct.h"
#include "furniture/MessagePopup.h"
#include "furniture/ProductSetCommand.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "undo/RuntimeUndo.h"
#include "undo/SetSnapCommand.h"
#include "undo/SpawnCommand.h"

using namespace Dvar;

namespace Furniture {

using StandardConfigurator::Draggable;
using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::RuntimeUndo;
using StandardConfigurator::SnapPoint;

// These events are shared by all modules, so a listener learns from the argument which one is
// dragged. A null point in onDrag means that none is on offer.
Engine::Event<KorvanDraggableSnap&> KorvanDraggableSnap::onDragStart;
Engine::Event<KorvanDraggableSnap&, SnapPoint*> KorvanDraggableSnap::onDrag;
Engine::Event<KorvanDraggableSnap&> KorvanDraggableSnap::onDragEnd;

namespace {

// The search resumes behind the inserted text. With "# is here" and the name "A#1" it goes on at
// index 3, so the '#' inside the name is not replaced again, which would otherwise loop forever.
[[nodiscard]] std::string ReplaceAll(std::string text, char marker, const std::string& with) {
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + with.size()))
        text.replace(at, 1, with);
    return text;
}

}  // namespace

void KorvanDraggableSnap::VisitFields(Engine::FieldVisitor& visitor) {
    DraggableSnap::VisitFields(visitor);
    visitor("locked", locked);
}

// Flips the sign of x only, so a second call restores the first state.
void KorvanDraggableSnap::Mirror() {
    const glm::vec3 scale = GetTransform().localScale;
    GetTransform().SetLocalScale({-scale.x, scale.y, scale.z});
}

void KorvanDraggableSnap::OnDragStart() {
    if (locked)
        return;
    // An obstruction met in an earlier drag says nothing about this one.
    lastBlockingProduct = nullptr;
    onDragStart.Invoke(*this);
    onDrag.Invoke(*this, point.Get());
    startPoint = point;
    DraggableSnap::OnDragStart();
}

void KorvanDraggableSnap::OnDrag() {
    if (locked) {
        if (point && point->product)
            HandPressToParent(*point);
        return;
    }
    auto* own = dynamic_cast<KorvanProduct*>(product());
    Product* parent = nullptr;
    if (own != nullptr && own->lockToParentProduct) {
        // Starting the drag records the point it starts from.
        Draggable::OnDrag();
        // Read after Draggable::OnDrag, which can start the drag and so set startPoint; read
        // earlier, it could still be the point of the previous drag.
        parent = startPoint ? startPoint->product.Get() : nullptr;
    }
    // A module created from a menu has no parent yet and chooses one like any other.
    if (parent != nullptr) {
        DragAmongParentPoints(*parent);
    } else {
        DraggableSnap::OnDrag();
        AvoidHingeClash();
    }
    onDrag.Invoke(*this, hoveredPoint.Get());
}

void KorvanDraggableSnap::DragAmongParentPoints(Product& parent) {
    Engine::World& world = *GetWorld();
    Engine::Camera* camera = Engine::Camera::GetMain(world);
    // Cleared before the camera test, so that without a camera no point from an earlier step stays
    // on offer.
    hoveredPoint = nullptr;
    if (camera == nullptr)
        return;
    std::vector<SnapPoint*> points;
    for (const Engine::Ref<SnapPoint>& candidate : parent.snapPoints())
        points.push_back(candidate.Get());
    float distance = 0;
    hoveredPoint = GetNearestPoint(*camera, Engine::Input::StateOf(world).GetPointerPosition(),
                                   points, distance);
    PreviewAtPoint(hoveredPoint.Get());
    if (Product* own = product())
        own->UpdateAttachedPositions(true);
}

// Each enabled hinge of this module is checked against all other enabled hinges, including the
// module's own, so two of its hinges must also keep their distance.
bool KorvanDraggableSnap::HingesFree() const {
    for (const HingeBlocker* hinge : GetObject().GetComponentsInChildren<HingeBlocker>(false)) {
        if (hinge->IsEnabled() && !hinge->IsPointAvailable())
            return false;
    }
    return true;
}

void KorvanDraggableSnap::AvoidHingeClash() {
    // A floating module stands at no point; mirroring it there would only flicker.
    if (!hoveredPoint || HingesFree())
        return;
    // Tries the module the other way round. If its hinges clash there too, the point is withdrawn,
    // and a release now counts as a drop on no point.
    Mirror();
    if (!HingesFree())
        hoveredPoint = nullptr;
}

void KorvanDraggableSnap::OnDragEnd() {
    if (locked)
        return;
    onDrag.Invoke(*this, nullptr);
    SnapPoint* start = startPoint.Get();
    SnapPoint* target = hoveredPoint.Get();
    // From A to B attaches and records, from A to nowhere removes, and a new module dropped on B
    // attaches as created. The equal cases follow below: A to A settles back, and nowhere to
    // nowhere removes.
    if (start != target) {
        if (target == nullptr) {
            RemoveAfterFailedDrop();
            return;
        }
        AttachAndRecord(*target);
        return;
    }
    if (start == nullptr) {
        RemoveAfterFailedDrop();
        return;
    }
    SetPoint(start);
    onDragEnd.Invoke(*this);
}

void KorvanDraggableSnap::AttachAndRecord(SnapPoint& target) {
    // Both signs are read before SetPoint, which may change the module's transform. With -1 on the
    // module and 1 on the point the signs differ, and the module is mirrored once it is attached.
    const float ownScale = GetTransform().localScale.x;
    const float pointScale = target.GetTransform().localScale.x;
    // Another module took the point since it was offered: as a drop where nothing fits.
    if (!SetPoint(&target)) {
        RemoveAfterFailedDrop();
        return;
    }
    if ((ownScale > 0) != (pointScale > 0))
        Mirror();
    // With a start point, undo has to move the module back; without one the module is new, and
    // undo has to take away the whole product.
    if (SnapPoint* start = startPoint.Get()) {
        RuntimeUndo::Record(
            std::make_shared<StandardConfigurator::SetSnapCommand>(*this, start, &target));
    } else if (Product* created = product()) {
        RuntimeUndo::Record(ProductSetCommand<StandardConfigurator::SpawnCommand>(*created));
    }
    onDragEnd.Invoke(*this);
}

// The blocker is cleared when a drag starts, so a drop that met no obstruction in this drag stays
// silent.
void KorvanDraggableSnap::ReportBlocked() {
    if (Product* blocker = lastBlockingProduct.Get())
        ShowBlockedByMessage(*blocker);
}

void KorvanDraggableSnap::RemoveAfterFailedDrop() {
    // Reported first, while the module still exists.
    ReportBlocked();
    SnapPoint* start = startPoint.Get();
    auto* own = dynamic_cast<KorvanProduct*>(product());
    // A module without a start point was not placed before, so it is destroyed directly and no
    // undo step is recorded here.
    if (start == nullptr || own == nullptr) {
        GetWorld()->Destroy(GetObject());
    } else {
        // Not occupied: undoing the removal puts the module back on this point.
        point = start;
        own->Erase();
    }
    // A module that stood somewhere ended a drag; only one fresh from the menu was never placed.
    if (start != nullptr)
        onDragEnd.Invoke(*this);
}

void KorvanDraggableSnap::ShowBlockedByMessage(Product& blockedBy) {
    const auto* furniture = dynamic_cast<const KorvanProduct*>(&blockedBy);
    // A furniture product is named by the value of its key, other products by their object's name.
    const std::string name =
        furniture != nullptr ? furniture->key.Value() : blockedBy.GetObject().name;
    MessagePopup* popup = MessagePopup::GetInstance();
    if (popup == nullptr) {
        Engine::Log::Warning(
            "KorvanDraggableSnap::ShowBlockedByMessage(): there is no popup to tell that " + name +
                " cannot stand there; add the screen's popup",
            this);
        return;
    }
    // Each '#' in the message text stands for the blocker's name.
    popup->ShowMessage(DVar::GetString("BLOCKED_POSITION_TITLE", ""),
                       ReplaceAll(DVar::GetString("BLOCKED_POSITION", ""), '#', name),
                       DVar::GetString("BLOCKED_POSITION_OK", ""));
}

}  // namespace Furniture
