/*
 * Extends the surface drag so that a pushed product comes to rest on a permitted carrier it
 * overlaps. The base class pushes first, then ForcePush looks through the collisions and lifts the
 * product above the first carrier that matches. The hasLegs flag switches this off, so it is
 * refreshed at drag start and before grounding.
 */
#include "furniture/StackableDraggable.h"

#include <algorithm>

#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "furniture/KorvanProduct.h"
#include "furniture/Legs.h"
#include "platform/reflect/FieldVisitor.h"

namespace Furniture {

using StandardConfigurator::Direction;
using StandardConfigurator::Product;
using StandardConfigurator::SurfaceCollider;

void StackableDraggable::VisitFields(Engine::FieldVisitor& visitor) {
    KorvanDraggableSurfaceObject::VisitFields(visitor);
    visitor("canStackOn", canStackOn);
}

bool StackableDraggable::CarriesLegs() {
    Product* own = product();
    if (own == nullptr)
        return false;
    // Only products reported as supported by this one are examined; legs on a carrier are looked
    // up separately in ForcePush.
    const std::vector<Product*> supported = own->GetSupportedProducts(false);
    return std::any_of(supported.begin(), supported.end(),
                       [](const Product* each) { return each->GetComponent<Legs>() != nullptr; });
}

void StackableDraggable::OnDragStart() {
    KorvanDraggableSurfaceObject::OnDragStart();
    hasLegs = CarriesLegs();
}

void StackableDraggable::CheckGrounded() {
    // Must come before the base call, whose grounding can lead to ForcePush, which reads the flag.
    hasLegs = CarriesLegs();
    KorvanDraggableSurfaceObject::CheckGrounded();
}

bool StackableDraggable::MayStackOn(const KorvanProduct& carrier) const {
    const std::string& key = carrier.key.key;
    return std::any_of(canStackOn.begin(), canStackOn.end(),
                       [&key](const Engine::Ref<KorvanProduct>& allowed) {
                           // Keys are compared rather than addresses, because the carrier in the
                           // scene is a different object from the one listed. Unset entries are
                           // passed over.
                           return allowed && allowed->key.key == key;
                       });
}

void StackableDraggable::ForcePush(Direction direction) {
    KorvanDraggableSurfaceObject::ForcePush(direction);
    SurfaceCollider* footprint = surfaceCollider();
    // The push is forced by a drag or by grounding, and both stack.
    if (hasLegs || footprint == nullptr || !footprint->surface)
        return;
    // Collisions are taken after the base push, so they reflect where that push left the product.
    for (SurfaceCollider* other : footprint->GetCollisions(false)) {
        auto* carrier = dynamic_cast<KorvanProduct*>(other->product.Get());
        if (carrier == nullptr || !MayStackOn(*carrier))
            continue;
        const Legs* legs = nullptr;
        for (Product* resting : carrier->GetSupportedProducts(true)) {
            if ((legs = resting->GetComponent<Legs>()) != nullptr)
                break;
        }
        const float height = other->localRect.height;
        // For a carrier 0.5 high with legs of 0.1 the spacing is 0.5 + 0.1 + 0.001 = 0.601;
        // without legs it is 0.5 + 0.011 = 0.511.
        const float spacing =
            legs != nullptr ? height + legs->height + kGapAboveLegs : height + kGapWithoutLegs;
        footprint->PushAgainstDown(-footprint->surface->extents().y, spacing);
        // The first permitted carrier decides; further overlaps are not considered.
        return;
    }
}

}  // namespace Furniture
