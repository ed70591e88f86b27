/*
 * Keeps the registry of live products and answers which product rests on which. Support is not
 * stored here but read on demand: upwards through a product's snap point or the surface under its
 * footprint, downwards through the occupants of its own snap points and surfaces. Moving, hiding
 * and destroying a product use the downward walk to carry along what rests on it. OnCreate must
 * have run first, since it registers the product and links the footprint back to it.
 */
#include "core/Product.h"

#include <algorithm>
#include <string>

#include "core/Draggable.h"
#include "core/DraggableSnap.h"
#include "core/SnapPoint.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"

namespace StandardConfigurator {

// The list is built on allIndex, the member that GetID reads to find a product's slot without a
// search.
Engine::SlotList<Product> Product::all{&Product::allIndex};

const std::vector<Product*>& Product::All() {
    return all.Items();
}

namespace {

[[nodiscard]] bool Contains(const std::vector<Product*>& list, const Product* product) {
    return std::find(list.begin(), list.end(), product) != list.end();
}

}  // namespace

void Product::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("sourceTemplate", sourceTemplate);
    visitor("spawnWithStartProducts", spawnWithStartProducts);
}

// allIndex starts at 0, so a product that is not in the list would seem to own the first slot.
// Comparing the pointer in that slot tells the two apart and yields -1 for the unlisted one.
int Product::GetID() const {
    const std::vector<Product*>& list = All();
    return allIndex < list.size() && list[allIndex] == this ? static_cast<int>(allIndex) : -1;
}

Product* Product::GetFromID(int id) {
    const std::vector<Product*>& list = All();
    // With an empty list even id 0 is rejected, because 0 >= 0.
    if (id < 0 || id >= static_cast<int>(list.size())) {
        Engine::Log::Error("Product::GetFromID(): id " + std::to_string(id) +
                           " is outside the product list, which holds " +
                           std::to_string(list.size()) + " products");
        return nullptr;
    }
    return list[static_cast<std::size_t>(id)];
}

// Only a hit is cached: a product without a footprint repeats the component lookup on each call.
SurfaceCollider* Product::surfaceCollider() {
    if (!cachedSurfaceCollider)
        cachedSurfaceCollider = GetComponent<SurfaceCollider>();
    return cachedSurfaceCollider.Get();
}

Draggable* Product::draggable() {
    if (!cachedDraggable)
        cachedDraggable = GetComponent<Draggable>();
    return cachedDraggable.Get();
}

const std::vector<Engine::Ref<SnapPoint>>& Product::snapPoints() {
    // A flag, not an empty list, marks the fetch as done, so a product without snap points is not
    // searched again. Entries whose snap point has since gone stay in the list as null references,
    // which is why callers test each one.
    if (!snapPointsFetched) {
        snapPointsFetched = true;
        // Inactive parts count too: a product is often first asked while it is still hidden
        // (just spawned, or despawned by undo), and the list is never refreshed.
        for (SnapPoint* point : GetObject().GetComponentsInChildren<SnapPoint>(true))
            cachedSnapPoints.emplace_back(point);
    }
    return cachedSnapPoints;
}

const std::vector<Engine::Ref<Surface>>& Product::surfaces() {
    if (!surfacesFetched) {
        surfacesFetched = true;
        for (Surface* surface : GetObject().GetComponentsInChildren<Surface>(true))
            cachedSurfaces.emplace_back(surface);
    }
    return cachedSurfaces;
}

// Snapping takes precedence: a DraggableSnap without a point counts as unsupported, and its
// footprint is not consulted.
Product* Product::GetSupportProduct() {
    if (auto* snap = dynamic_cast<DraggableSnap*>(draggable()))
        return snap->point ? snap->point->product.Get() : nullptr;
    if (SurfaceCollider* footprint = surfaceCollider()) {
        if (footprint->surface)
            return footprint->surface->product.Get();
    }
    return nullptr;
}

std::vector<Product*> Product::GetSupportProducts() {
    std::vector<Product*> list;
    AddSupportProducts(list);
    return list;
}

void Product::AddSupportProducts(std::vector<Product*>& list) {
    // Walked upwards and appended root first; a chain that loops back (broken data) stops at the
    // repeat instead of recursing forever.
    std::vector<Product*> chain;
    for (Product* support = GetSupportProduct();
         support != nullptr && support != this && !Contains(chain, support);
         support = support->GetSupportProduct()) {
        chain.push_back(support);
    }
    // For a cup on a tray on a table the walk collects tray, table, and the reverse iterators
    // append table, tray. GetSupportRoot relies on this order when it takes the front.
    list.insert(list.end(), chain.rbegin(), chain.rend());
}

Product* Product::GetSupportRoot() {
    const std::vector<Product*> chain = GetSupportProducts();
    return chain.empty() ? this : chain.front();
}

std::vector<Product*> Product::GetSupportedProducts(bool recursive) {
    std::vector<Product*> list;
    AddSupportedProducts(list, recursive);
    return list;
}

// Depth first, surfaces before snap points: each product is listed ahead of what rests on it. A
// table whose surface holds a tray with a cup, and then a lamp, gives tray, cup, lamp when
// recursive, and tray, lamp when not.
void Product::AddSupportedProducts(std::vector<Product*>& list, bool recursive) {
    const auto append = [&list, recursive, this](Product* supported) {
        if (supported == nullptr)
            return;
        // A product already listed has had its own subtree listed: recursing again could only
        // repeat it, or loop forever on a cycle.
        const bool seen = supported == this || Contains(list, supported);
        list.push_back(supported);
        if (recursive && !seen)
            supported->AddSupportedProducts(list, true);
    };
    for (const Engine::Ref<Surface>& surface : surfaces()) {
        if (!surface)
            continue;
        for (const Engine::Ref<SurfaceCollider>& footprint : surface->Objects()) {
            if (footprint)
                append(footprint->product.Get());
        }
    }
    for (const Engine::Ref<SnapPoint>& point : snapPoints()) {
        if (!point)
            continue;
        if (DraggableSnap* occupier = point->GetOccupier())
            append(occupier->product());
    }
}

// Stops at the first occupant instead of building the list. OnDestroy asks this before it destroys
// supported products, so an override that returns false leaves them in place.
bool Product::HasSupportedProducts() {
    for (const Engine::Ref<Surface>& surface : surfaces()) {
        if (!surface)
            continue;
        for (const Engine::Ref<SurfaceCollider>& footprint : surface->Objects()) {
            if (footprint)
                return true;
        }
    }
    for (const Engine::Ref<SnapPoint>& point : snapPoints()) {
        if (point && point->occupied())
            return true;
    }
    return false;
}

void Product::UpdatePosition() {
    if (SurfaceCollider* footprint = surfaceCollider()) {
        // Feeding the stored local position back in places the product anew on a surface that may
        // have moved; the snap branch does the same with its current point.
        footprint->SetPosition(footprint->localPos);
    } else if (auto* snap = dynamic_cast<DraggableSnap*>(draggable())) {
        snap->SetPoint(snap->point.Get());
    }
}

void Product::UpdateAttachedPositions(bool recursive) {
    const bool active = GetObject().IsActiveSelf();
    // The list puts supports ahead of what they carry, so with recursion a tray is placed before
    // the cup that takes its position from it. All of them get the active state of this product,
    // not of their direct support.
    for (Product* supported : GetSupportedProducts(recursive)) {
        supported->UpdatePosition();
        supported->GetObject().SetActive(active);
    }
}

// Only snapping products can fit; others are logged and refused. One snap point that allows the
// product is enough, and whether that point is already occupied is not considered.
bool Product::FitsOn(Product& parent) {
    Draggable* behaviour = draggable();
    if (dynamic_cast<DraggableSnap*>(behaviour) == nullptr) {
        const std::string typeName = behaviour ? behaviour->GetType().name : "none";
        Engine::Log::Warning("Draggable type " + typeName + " not supported", this);
        return false;
    }
    // Snap points are asked about the template, so every instance of it gets the same answer; a
    // product without a template stands for itself.
    const Product* identity = sourceTemplate ? sourceTemplate.Get() : this;
    for (const Engine::Ref<SnapPoint>& point : parent.snapPoints()) {
        if (point && point->IsProductAllowed(identity))
            return true;
    }
    return false;
}

void Product::OnPress(bool isDown) {
    (void)isDown;
}

void Product::OnClick() {}

void Product::OnDrag() {}

void Product::OnCreate() {
    all.Add(*this);
    // The support walks go from a footprint to its product through this link.
    if (SurfaceCollider* footprint = surfaceCollider())
        footprint->product = this;
}

void Product::OnFirstFrame() {
    // Checked on the first frame rather than in OnCreate, because a spawner can assign the
    // template only after instantiation has returned.
    if (!sourceTemplate) {
        Engine::Log::Warning(
            "SourceTemplate is null. Please set it after instantiation (" + GetObject().name + ")",
            &GetObject());
    }
}

void Product::OnDestroy() {
    if (HasSupportedProducts()) {
        Engine::World* world = GetWorld();
        // Direct dependants suffice, as each runs its own OnDestroy for what rests on it. The list
        // is a separate copy, so changes to the surfaces and snap points meanwhile do not disturb
        // the loop.
        for (Product* supported : GetSupportedProducts(false)) {
            if (world && supported->GetWorld() == world)
                world->Destroy(supported->GetObject());
        }
    }
    all.Remove(*this);
}

}  // namespace StandardConfigurator
