#pragma once
// A set of accessory parts (a leg set, a plinth) put on or taken off a product as a whole and as
// one undo step: per part, the target's snap point it occupies and the part's template.

#include <functional>
#include <vector>

#include "core/Fwd.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/Ref.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Furniture {

// One part of a group: the target's point and the drag behaviour of the part's template.
struct SetSnap {
    Engine::Ref<StandardConfigurator::SnapPoint> point;
    Engine::Ref<StandardConfigurator::DraggableSnap> draggable;

    // Out of line: the references need the complete core types.
    void VisitFields(Engine::FieldVisitor& visitor);
};

struct AccessoryGroup {
    // Stands for the group in the accessory selector.
    Engine::Ref<KorvanProduct> mainProduct;
    std::vector<SetSnap> setters;
    // The user may take the group off again.
    bool detachable = true;
    // Attached when the product is created from the menu.
    bool startOn = false;

    // Refreshes the accessory selector's buttons after a group changed; set by the selector, and
    // doing nothing while there is none.
    static std::function<void()> updateSprites;

    void VisitFields(Engine::FieldVisitor& visitor);

    // The product the group is put on: the owner of the first setter's point (setters without a
    // point are passed over). None when no setter has a point.
    [[nodiscard]] KorvanProduct* target() const;
    // Every setter with a point holds a product made from that setter's template.
    [[nodiscard]] bool IsApplied() const;
    // Some setter with a point has exactly this template draggable.
    [[nodiscard]] bool IsPartOfGroup(const StandardConfigurator::DraggableSnap* draggable) const;
    // `part` belongs on one of the setters' points (it may be lifted off it during a drag).
    [[nodiscard]] bool Holds(StandardConfigurator::Product& part) const;
    // The distinct proxies of the setters' points.
    [[nodiscard]] std::vector<StandardConfigurator::SnapPointProxy*> GetProxies() const;

    // Replaces whatever holds the group's points (or points sharing a proxy with them) by the
    // group's parts and re-grounds the target; one undo step.
    void Attach() const;
    // Removes the parts on the group's points and re-grounds the target; one undo step. A point
    // left empty is passed over, unless `erased`, a part lifted off it, is the one to remove.
    void Detach(StandardConfigurator::Product* erased = nullptr) const;
};

}  // namespace Furniture
