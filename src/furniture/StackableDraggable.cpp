#include "furniture/StackableDraggable.h"

#include <algorithm>

#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "furniture/KorvanProduct.h"
#include "furniture/Legs.h"
#include "platform/reflect/FieldVisitor.h"

using StandardConfigurator::Direction;
using StandardConfigurator::Product;
using StandardConfigurator::SurfaceCollider;

void StackableDraggable::VisitFields(Engine::FieldVisitor& visitor) {
    KorvanDraggableSurfaceObject::VisitFields(visitor);
    visitor("canStackOn", canStackOn);
}

void StackableDraggable::OnDragStart() {
    KorvanDraggableSurfaceObject::OnDragStart();
    hasLegs = false;
    if (Product* own = product()) {
        for (Product* supported : own->GetSupportedProducts(false))
            hasLegs = hasLegs || supported->GetComponent<Legs>() != nullptr;
    }
}

bool StackableDraggable::MayStackOn(const KorvanProduct& carrier) const {
    const std::string& key = carrier.key.key;
    return std::any_of(canStackOn.begin(), canStackOn.end(),
                       [&key](const Engine::Ref<KorvanProduct>& allowed) {
                           return allowed && allowed->key.key == key;
                       });
}

void StackableDraggable::ForcePush(Direction direction) {
    KorvanDraggableSurfaceObject::ForcePush(direction);
    SurfaceCollider* footprint = surfaceCollider();
    if (!dragging || hasLegs || footprint == nullptr || !footprint->surface)
        return;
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
        const float spacing =
            legs != nullptr ? height + legs->height + kGapAboveLegs : height + kGapWithoutLegs;
        footprint->PushAgainstDown(-footprint->surface->extents().y, spacing);
        return;
    }
}
