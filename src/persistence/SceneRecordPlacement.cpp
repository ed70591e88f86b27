/*
 * Answers questions about products and snap points by casting the general types to the maker's
 * own, with a neutral result when the cast fails. RestoreAccessoryGroups does the real work: it
 * finds the accessory groups that the products already standing in the scene show to be in use,
 * and fills their free points with new copies. The driver and fader counts pass straight through
 * to KorvanProductOverview, so no state is kept here.
 */
#include "persistence/SceneRecordPlacement.h"

#include "core/DraggableSnap.h"
#include "core/Product.h"
#include "core/SnapPoint.h"
#include "furniture/AccessoryGroup.h"
#include "furniture/KorvanDraggableSnap.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanProduct.h"
#include "furniture/KorvanSnapPoint.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "pricing/KorvanProductOverview.h"

using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::SnapPoint;

namespace SceneRecordPlacement {

std::optional<int> SnapPointId(SnapPoint& point) {
    if (const auto* numbered = dynamic_cast<const KorvanSnapPoint*>(&point))
        return static_cast<int>(numbered->id);
    return std::nullopt;
}

// Null both for a product without a drag behaviour and for one whose behaviour is of another kind,
// so callers need a single check.
DraggableSnap* AttachableSnap(Product& product) {
    return dynamic_cast<KorvanDraggableSnap*>(product.draggable());
}

int VisualToggleIndex(Product& product) {
    const auto* furniture = dynamic_cast<const KorvanProduct*>(&product);
    return furniture != nullptr ? furniture->visualToggles.index : 0;
}

// A product of any other type is left as it is, without a message.
void SetVisualToggleIndex(Product& product, int index) {
    if (auto* furniture = dynamic_cast<KorvanProduct*>(&product))
        furniture->visualToggles.SetIndex(index);
}

namespace {

// The group is in use when one of its points holds the product that stands for the group.
bool IsInUse(const AccessoryGroup& group) {
    for (const SetSnap& setter : group.setters) {
        DraggableSnap* occupier = setter.point ? setter.point->GetOccupier() : nullptr;
        Product* part = occupier != nullptr ? occupier->product() : nullptr;
        // Templates are compared, not the products themselves: the occupier is a copy, and its
        // sourceTemplate tells what it was copied from.
        if (part != nullptr && group.mainProduct &&
            part->sourceTemplate.Get() == group.mainProduct.Get())
            return true;
    }
    return false;
}

}  // namespace

void RestoreAccessoryGroups(Product& product, Engine::World& world) {
    auto* furniture = dynamic_cast<KorvanProduct*>(&product);
    if (furniture == nullptr)
        return;
    // Recreated directly, not through Attach(): loading records nothing for undo.
    for (const AccessoryGroup& group : furniture->accessoryButtons) {
        if (!IsInUse(group))
            continue;
        for (const SetSnap& setter : group.setters) {
            // Occupied points are passed over, so a member that was loaded is not doubled: with
            // four complete setters and two points taken, at most two copies are made.
            if (!setter.point || setter.point->occupied() || !setter.draggable)
                continue;
            Product* partTemplate = setter.draggable->product();
            if (partTemplate == nullptr)
                continue;
            Engine::SceneObject& copy = world.Instantiate(partTemplate->GetObject());
            auto* part = copy.GetComponent<Product>();
            auto* drag = copy.GetComponent<DraggableSnap>();
            if (part == nullptr || drag == nullptr) {
                world.Destroy(copy);
                continue;
            }
            // Set before the part is attached, so that it brings no start products of its own; the
            // template link lets IsInUse() recognise the copy later.
            part->spawnWithStartProducts = false;
            part->sourceTemplate = partTemplate;
            // A copy the point refuses would stand loose in the scene, so it is removed again.
            if (!drag->SetPoint(setter.point.Get()))
                world.Destroy(copy);
        }
    }
}

int DriverCount() {
    return KorvanProductOverview::driverCountOffset();
}

int FaderCount() {
    return KorvanProductOverview::faderCountOffset();
}

void SetDriverCount(int count) {
    KorvanProductOverview::SetDriverCountOffset(count);
}

void SetFaderCount(int count) {
    KorvanProductOverview::SetFaderCountOffset(count);
}

}  // namespace SceneRecordPlacement
