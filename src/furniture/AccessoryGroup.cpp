/*
 * Puts a set of parts on a product's snap points, or takes it off, and records the whole change as
 * one undo step. Both operations find the product through the setters' points, open a GroupStep on
 * it, carry out their removals and spawns at once while collecting the matching commands, and end
 * with Finish, which re-grounds the product and hands the step to the undo history. The queries
 * compare the points' present occupants, or a part's own snap point, with the setters, so no
 * separate record of what is attached is kept here.
 */
#include "furniture/AccessoryGroup.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/DraggableSnap.h"
#include "core/SnapPoint.h"
#include "core/SnapPointProxy.h"
#include "core/SurfaceCollider.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanProduct.h"
#include "furniture/ProductSetCommand.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "undo/ActionCommand.h"
#include "undo/MultiCommand.h"
#include "undo/RuntimeUndo.h"
#include "undo/SpawnCommand.h"
#include "undo/SurfaceObjectMoveCommand.h"

namespace Furniture {

using StandardConfigurator::ActionCommand;
using StandardConfigurator::DespawnCommand;
using StandardConfigurator::DraggableSnap;
using StandardConfigurator::MultiCommand;
using StandardConfigurator::Product;
using StandardConfigurator::SnapPoint;
using StandardConfigurator::SnapPointProxy;

std::function<void()> AccessoryGroup::updateSprites;

namespace {

// The undo step of one attach or detach. Grounding and refresh actions open and close it: an
// action runs on undo and on redo alike, so whichever way the step is replayed, the target is
// re-grounded and the selector refreshed after every other change.
class GroupStep {
public:
    // A target dragged in some other way leaves surfaceDrag empty, and the step then holds no
    // grounding actions. Whoever creates a GroupStep must end with Finish, or the changes already
    // made stay out of the undo history.
    explicit GroupStep(KorvanProduct& target)
        : surfaceDrag(dynamic_cast<KorvanDraggableSurfaceObject*>(target.draggable())) {
        if (surfaceDrag)
            step->Add(Grounding());
        step->Add(Refresh());
    }

    // Takes the product on `point` away, with everything resting on it, at once.
    void RemoveOccupant(SnapPoint& point) {
        if (Product* occupant = point.GetOccupant())
            Remove(*occupant);
    }
    // The removal is carried out here, by Redo, and its commands then move into the step, so
    // undoing the step also brings the product back. Later code in the same operation can already
    // count on the product being gone from its point.
    void Remove(Product& product) {
        std::shared_ptr<MultiCommand> removal = ProductSetCommand<DespawnCommand>(product);
        removal->Redo();
        step->Add(std::move(removal->commands));
    }

    void Add(std::shared_ptr<StandardConfigurator::Command> command) {
        step->Add(std::move(command));
    }

    // Re-grounds the target, since the parts may change its height, and records the step.
    void Finish() {
        StandardConfigurator::SurfaceCollider* footprint =
            surfaceDrag ? surfaceDrag->surfaceCollider() : nullptr;
        // Without a surface there is no position to keep, and replaying a move would only warn.
        if (footprint != nullptr && footprint->surface) {
            // Read before CheckGrounded, which may change localPos; the move command needs both
            // the old and the new position.
            const glm::vec2 before = footprint->localPos;
            surfaceDrag->CheckGrounded();
            step->Add(std::make_shared<StandardConfigurator::SurfaceObjectMoveCommand>(
                *footprint, before, footprint->localPos));
        }
        step->Add(Refresh());
        if (surfaceDrag)
            step->Add(Grounding());
        StandardConfigurator::RuntimeUndo::Record(step);
    }

private:
    // The action outlives this GroupStep, which is a local of Attach or Detach, so it captures its
    // own reference and not `this`. The reference is tested on each run because the draggable may
    // be gone by then.
    [[nodiscard]] std::shared_ptr<ActionCommand> Grounding() const {
        Engine::Ref<KorvanDraggableSurfaceObject> drag = surfaceDrag;
        return std::make_shared<ActionCommand>([drag] {
            if (drag)
                drag->CheckGrounded();
        });
    }
    // The selector may appear or change after the step was recorded: the hook is read when the
    // action runs.
    [[nodiscard]] static std::shared_ptr<ActionCommand> Refresh() {
        return std::make_shared<ActionCommand>([] {
            if (AccessoryGroup::updateSprites)
                AccessoryGroup::updateSprites();
        });
    }

    Engine::Ref<KorvanDraggableSurfaceObject> surfaceDrag;
    std::shared_ptr<MultiCommand> step = std::make_shared<MultiCommand>();
};

// Compares proxies by identity and passes over empty references, so a point without proxies gives
// false.
[[nodiscard]] bool HasProxyAmong(const SnapPoint& point,
                                 const std::vector<SnapPointProxy*>& proxies) {
    for (const Engine::Ref<SnapPointProxy>& proxy : point.proxies) {
        if (proxy && std::find(proxies.begin(), proxies.end(), proxy.Get()) != proxies.end())
            return true;
    }
    return false;
}

}  // namespace

void SetSnap::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("point", point);
    visitor("draggable", draggable);
}

void AccessoryGroup::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("mainProduct", mainProduct);
    visitor("setters", setters);
    visitor("detachable", detachable);
    visitor("startOn", startOn);
}

// The first setter with a point decides. If that point has no product, or one that is not a
// KorvanProduct, the result is null and later setters are not asked.
KorvanProduct* AccessoryGroup::target() const {
    for (const SetSnap& setter : setters) {
        if (setter.point)
            return dynamic_cast<KorvanProduct*>(setter.point->product.Get());
    }
    return nullptr;
}

// An occupant counts only if the template it was made from has exactly the setter's draggable, so
// a foreign product on the point makes the group not applied. A setter with a point but no
// draggable also gives false, while setters without a point are passed over.
bool AccessoryGroup::IsApplied() const {
    for (const SetSnap& setter : setters) {
        if (!setter.point)
            continue;
        Product* occupant = setter.point->GetOccupant();
        Product* source = occupant != nullptr ? occupant->sourceTemplate.Get() : nullptr;
        if (source == nullptr || !setter.draggable || source->draggable() != setter.draggable.Get())
            return false;
    }
    return true;
}

// Expects the draggable of a template: a placed copy has a draggable of its own, which does not
// match by address.
bool AccessoryGroup::IsPartOfGroup(const DraggableSnap* draggable) const {
    return draggable != nullptr &&
           std::any_of(setters.begin(), setters.end(), [draggable](const SetSnap& setter) {
               return setter.point && setter.draggable.Get() == draggable;
           });
}

// Asks the part for its point and not the point for its occupant, so a part lifted during a drag
// still matches. The test of snap->point comes first because an empty point would otherwise equal
// the empty point of an unfinished setter.
bool AccessoryGroup::Holds(Product& part) const {
    auto* snap = dynamic_cast<DraggableSnap*>(part.draggable());
    return snap != nullptr && snap->point &&
           std::any_of(setters.begin(), setters.end(), [snap](const SetSnap& setter) {
               return setter.point.Get() == snap->point.Get();
           });
}

// Proxies come in the order they are first met. Two points that share one proxy yield a single
// entry.
std::vector<SnapPointProxy*> AccessoryGroup::GetProxies() const {
    std::vector<SnapPointProxy*> proxies;
    for (const SetSnap& setter : setters) {
        if (!setter.point)
            continue;
        for (const Engine::Ref<SnapPointProxy>& proxy : setter.point->proxies) {
            if (proxy && std::find(proxies.begin(), proxies.end(), proxy.Get()) == proxies.end())
                proxies.push_back(proxy.Get());
        }
    }
    return proxies;
}

// Works in two passes: first every point the group needs is cleared, then the parts are created.
// Clearing first matters because a new part can only take a point that is free.
void AccessoryGroup::Attach() const {
    KorvanProduct* owner = target();
    if (owner == nullptr) {
        Engine::Log::Warning(
            "AccessoryGroup::Attach(): no setter of the group has a point; give the setters the "
            "target product's snap points");
        return;
    }
    GroupStep step(*owner);

    const std::vector<SnapPointProxy*> proxies = GetProxies();
    for (const Engine::Ref<SnapPoint>& point : owner->snapPoints()) {
        if (!point || !point->occupied())
            continue;
        // Tested apart from the proxies, since one of the group's points may have none. The proxy
        // test adds neighbours: if point A of the group shares a proxy with point B outside it,
        // the product on B goes too.
        const bool needed = std::any_of(setters.begin(), setters.end(), [&point](const SetSnap& s) {
            return s.point.Get() == point.Get();
        });
        if (needed || HasProxyAmong(*point, proxies))
            step.RemoveOccupant(*point);
    }

    Engine::World& world = *owner->GetWorld();
    for (const SetSnap& setter : setters) {
        // The setter names the template's draggable; the template product is found on the same
        // object.
        KorvanProduct* part = setter.draggable
                                  ? setter.draggable->GetObject().GetComponent<KorvanProduct>()
                                  : nullptr;
        if (part == nullptr) {
            Engine::Log::Warning("Error");
            continue;
        }
        // A part without a point would stand nowhere and no detach could find it again.
        if (!setter.point)
            continue;
        Engine::SceneObject& copy = world.Instantiate(part->GetObject());
        auto* instance = copy.GetComponent<KorvanProduct>();
        // Known as a part of the group before its point hears of it.
        instance->group = *this;
        // IsApplied later recognises the part by this link.
        instance->sourceTemplate = part;
        auto* snap = dynamic_cast<DraggableSnap*>(instance->draggable());
        // Tried before any command for the copy exists, so a copy that is refused can be destroyed
        // without leaving a trace in the undo step.
        if (snap == nullptr || !snap->SetPoint(setter.point.Get())) {
            Engine::Log::Warning("AccessoryGroup::Attach(): the part " + part->GetObject().name +
                                     " cannot take the point " + setter.point->GetObject().name +
                                     "; each setter of a group needs a point of its own",
                                 owner);
            world.Destroy(copy);
            continue;
        }
        // Only slot 0 is matched to the target. If the target has no material there, the part
        // keeps the one it came with.
        if (instance->lockMaterialToParent && !owner->hMaterials.empty() && owner->hMaterials[0])
            instance->ChangeMaterial(owner->hMaterials[0].Get(), 0, true);
        // The copy already stands on its point, so the command joins the step as a record of a
        // spawn that has taken place.
        step.Add(std::make_shared<StandardConfigurator::SpawnCommand>(*instance));
    }
    step.Finish();
}

// Walks the points and not the parts: whatever occupies one of the group's points is removed, even
// a product made from another template.
void AccessoryGroup::Detach(Product* erased) const {
    KorvanProduct* owner = target();
    if (owner == nullptr)
        return;
    // A lifted part no longer occupies its point, but its draggable still refers to it. That
    // reference is what ties `erased` to a setter below.
    auto* erasedSnap =
        erased != nullptr ? dynamic_cast<DraggableSnap*>(erased->draggable()) : nullptr;
    GroupStep step(*owner);
    for (const SetSnap& setter : setters) {
        if (!setter.point)
            continue;
        // Asking for an occupant first keeps the two cases apart: an `erased` part that still
        // occupies its point is removed as the occupant and not a second time.
        if (setter.point->occupied())
            step.RemoveOccupant(*setter.point);
        else if (erasedSnap != nullptr && erasedSnap->point.Get() == setter.point.Get())
            step.Remove(*erased);
        // Otherwise the part was removed on its own before: nothing left to take off.
    }
    step.Finish();
}

}  // namespace Furniture
