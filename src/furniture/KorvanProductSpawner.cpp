/*
 * Spawning from a menu entry first offers the template to a registered reader, which may answer
 * with a prepared set of products. Such a set is grounded and its first product takes over the
 * press; without a set, the base class spawns a single product. The reader is static, so one
 * registration serves every spawner.
 */
#include "furniture/KorvanProductSpawner.h"

#include <string>

#include "core/Draggable.h"
#include "core/DraggableSurfaceObject.h"
#include "core/Product.h"
#include "core/SurfaceCollider.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanProduct.h"
#include "platform/log/Log.h"

namespace Furniture {

using StandardConfigurator::Draggable;
using StandardConfigurator::DraggableSurfaceObject;
using StandardConfigurator::Product;

KorvanProductSpawner::SetReader KorvanProductSpawner::setReader;

Draggable* KorvanProductSpawner::Spawn() {
    auto* templateProduct =
        draggable ? draggable->GetObject().GetComponent<KorvanProduct>() : nullptr;
    if (templateProduct != nullptr && setReader) {
        // A set that is present but empty, or holds only null entries, still counts as an answer:
        // the result is then null and the base spawn is not tried.
        if (std::optional<std::vector<Product*>> set = setReader(*templateProduct, *GetWorld()))
            return TakeOverSet(*set);
    }
    return ProductSpawner::Spawn();
}

Draggable* KorvanProductSpawner::TakeOverSet(const std::vector<Product*>& spawnedProducts) {
    Product* leader = nullptr;
    for (std::size_t i = 0; i < spawnedProducts.size(); ++i) {
        Product* spawned = spawnedProducts[i];
        if (spawned == nullptr) {
            Engine::Log::Warning("spawnedProducts[" + std::to_string(i) + "] is null", this);
            continue;
        }
        KorvanDraggableSurfaceObject::CheckGroundedOf(*spawned);
        if (leader == nullptr)
            leader = spawned;
    }
    // The set leads with its first product; an empty first record hands the lead on.
    if (leader == nullptr)
        return nullptr;
    Draggable* leaderDrag = leader->draggable();
    // Only the leader's footprint gives up its surface, before the press is handed over.
    if (auto* surfaceDrag = dynamic_cast<DraggableSurfaceObject*>(leaderDrag)) {
        if (StandardConfigurator::SurfaceCollider* footprint = surfaceDrag->surfaceCollider())
            footprint->SetSurface(nullptr);
    }
    TakeOverPress(leader->GetObject(), leaderDrag);
    return leaderDrag;
}

}  // namespace Furniture
