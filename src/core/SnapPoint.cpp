/*
 * Keeps track of the module that occupies a point and decides every frame whether the point hides.
 * SetOccupier stores the module, updates the proxies and then tells the listeners. Creation enters
 * the point in the shared list that IsDouble scans and in its world's index, the first frame may
 * fill it with a start product, and destruction takes it out of both.
 */
#include "core/SnapPoint.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "core/DraggableSnap.h"
#include "core/Product.h"
#include "core/SnapPointIndex.h"
#include "core/SnapPointProxy.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace StandardConfigurator {

Engine::SlotList<SnapPoint> SnapPoint::all{&SnapPoint::allIndex};

const std::vector<SnapPoint*>& SnapPoint::All() {
    return all.Items();
}

void SnapPoint::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("allowedProducts", allowedProducts);
    visitor("collisionCheck", collisionCheck);
    visitor("disableDoubles", disableDoubles);
    visitor("range", range);
    visitor("startProduct", startProduct);
    visitor("startProductLocked", startProductLocked);
    visitor("blockedBy", blockedBy);
    visitor("proxies", proxies);
}

DraggableSnap* SnapPoint::GetOccupier() const {
    return occupier.Get();
}

Product* SnapPoint::GetOccupant() const {
    // Asks the virtual getter, so a subclass that overrides it is respected here too.
    DraggableSnap* module = GetOccupier();
    return module != nullptr ? module->product() : nullptr;
}

void SnapPoint::SetOccupier(DraggableSnap* module) {
    occupier = module;
    for (const Engine::Ref<SnapPointProxy>& proxy : proxies) {
        if (proxy) {
            proxy->occupier = module ? this : nullptr;
        }
    }
    // Comes last, so listeners already see the new occupier and the updated proxies.
    onOccupierChanged.Invoke();
}

bool SnapPoint::Hidden() const {
    if (!IsEnabled() || !GetObject().IsActiveInHierarchy() || _hidden) {
        return true;
    }
    for (const Engine::Ref<SnapPointProxy>& proxy : proxies) {
        if (proxy && (proxy->occupied() || proxy->blocked())) {
            return true;
        }
    }
    return false;
}

bool SnapPoint::IsProductAllowed(const Product* candidate) const {
    if (candidate == nullptr) {
        return false;
    }
    for (const Engine::Ref<Product>& allowed : allowedProducts.Value()) {
        // Compares identity: the candidate has to be the listed template itself, not a copy of it.
        // An empty list allows nothing.
        if (allowed.Get() == candidate) {
            return true;
        }
    }
    return false;
}

bool SnapPoint::IsDouble() const {
    if (!disableDoubles || occupied()) {
        return false;
    }
    const glm::vec3 position = GetTransform().GetPosition();
    for (const SnapPoint* other : all.WithGaps()) {
        // Skipping hidden points lets one of a pair survive. With two points 0.005 apart and
        // ranges of 0.01, the first to run its frame hides; the second then finds it hidden and
        // stays visible.
        if (other == nullptr || other == this || !other->disableDoubles || other->Hidden()) {
            continue;
        }
        // Only this point's own range counts, and a distance equal to it is not a double.
        if (glm::distance(position, other->GetTransform().GetPosition()) < range) {
            return true;
        }
    }
    return false;
}

bool SnapPoint::IsBlocked() const {
    bool blocked = false;
    for (std::size_t i = 0; i < blockedBy.size(); ++i) {
        const SnapPoint* blocker = blockedBy[i].Get();
        if (blocker == nullptr) {
            Engine::Log::Warning(
                "BlockedBy[" + std::to_string(i) + "] is null. Fix SnapPoint references.", this);
            continue;
        }
        // Every entry is visited, so each missing reference is reported.
        blocked = blocked || blocker->occupied();
    }
    return blocked;
}

void SnapPoint::OnCreate() {
    all.Add(*this);
    SnapPointIndex::Of(*GetWorld()).Add(*this);
    product = GetComponentInParent<Product>(true);
}

void SnapPoint::OnFirstFrame() {
    if (DraggableSnap* module = InstantiateStartProduct()) {
        module->SetPoint(this);
    }
}

DraggableSnap* SnapPoint::InstantiateStartProduct() {
    if (!startProduct) {
        return nullptr;
    }
    // A point without a product above it still creates its start product.
    if (product && !product->spawnWithStartProducts) {
        return nullptr;
    }
    const Engine::SceneObject& source = startProduct->GetObject();
    Engine::SceneObject& copy = GetWorld()->Instantiate(source);
    auto* module = copy.GetComponent<DraggableSnap>();
    if (module == nullptr) {
        return nullptr;
    }
    if (Product* created = module->product()) {
        created->sourceTemplate = source.GetComponent<Product>();
    }
    return module;
}

void SnapPoint::OnDestroy() {
    // IsDouble of other points reads the objects in this list, so a destroyed point must not stay
    // in it.
    all.Remove(*this);
    SnapPointIndex::Of(*GetWorld()).Remove(*this);
    // A proxy that outlives this point must not stay occupied by it.
    for (const Engine::Ref<SnapPointProxy>& proxy : proxies) {
        // Another point may have taken the proxy since, and its claim must be kept.
        if (proxy && proxy->occupier.Get() == this) {
            proxy->occupier = nullptr;
        }
    }
}

void SnapPoint::OnFrame() {
    const bool shouldHide = IsDouble() || IsBlocked();
    if (_hidden != shouldHide) {
        _hidden = shouldHide;
    }
}

}  // namespace StandardConfigurator
