#include "persistence/ProductRecords.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/DraggableSnap.h"
#include "core/DraggableSurfaceObject.h"
#include "core/IResource.h"
#include "core/Product.h"
#include "core/ResourceLookup.h"
#include "core/SnapPoint.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "core/SurfaceType.h"
#include "furniture/AccessoryGroup.h"
#include "furniture/KorvanDraggableSnap.h"
#include "furniture/KorvanMaterial.h"
#include "furniture/KorvanProduct.h"
#include "furniture/KorvanSnapPoint.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

using namespace Furniture;
using namespace StandardConfigurator;

namespace Persistence {

using StandardConfigurator::DraggableSnap;
using StandardConfigurator::DraggableSurfaceObject;
using StandardConfigurator::Product;
using StandardConfigurator::SnapPoint;
using StandardConfigurator::Surface;
using StandardConfigurator::SurfaceCollider;

namespace ProductRecords {
namespace {

constexpr const char* kPlacementFailed = "DraggableSnap or SnapPoint is null";

// The number a saved scene names the point by; none for a point of the core kind.
std::optional<int> SnapPointId(const SnapPoint& point) {
    if (const auto* numbered = dynamic_cast<const KorvanSnapPoint*>(&point))
        return static_cast<int>(numbered->id);
    return std::nullopt;
}

// A copy of `productTemplate` as loading creates it: the document holds the start products
// already, so the copy makes none of its own.
Engine::SceneObject& Recreate(Engine::World& world, Product& productTemplate) {
    Engine::SceneObject& copy = world.Instantiate(productTemplate.GetObject());
    if (auto* product = copy.GetComponent<Product>()) {
        product->spawnWithStartProducts = false;
        product->sourceTemplate = &productTemplate;
    }
    return copy;
}

// The group is in use when one of its points holds the product that stands for the group.
bool IsInUse(const AccessoryGroup& group) {
    for (const SetSnap& setter : group.setters) {
        Product* part = setter.point ? setter.point->GetOccupant() : nullptr;
        if (part != nullptr && group.mainProduct &&
            part->sourceTemplate.Get() == group.mainProduct.Get())
            return true;
    }
    return false;
}

int IndexIn(const SavedIndex& indexOf, const Product* product) {
    if (product == nullptr)
        return -1;
    const auto found = indexOf.find(product);
    return found == indexOf.end() ? -1 : found->second;
}

// The legacy single finish stands for group 0 when the list is empty.
std::vector<std::string> FinishIds(const SerializedProduct& record) {
    if (!record.materialKey.empty() && record.materialKeys.empty())
        return {record.materialKey};
    return record.materialKeys;
}

void ApplyFinishes(KorvanProduct& product, const SerializedProduct& record) {
    const std::vector<std::string> ids = FinishIds(record);
    // A group the product does not have would only grow its finish list; documents of any size
    // arrive here, so those entries are dropped with one line.
    // The groups are only counted where the list does not already cover every id.
    const std::size_t groups =
        ids.size() <= product.hMaterials.size()
            ? product.hMaterials.size()
            : std::max<std::size_t>(static_cast<std::size_t>(product.CountMaterialGroups()),
                                    product.hMaterials.size());
    if (ids.size() > groups) {
        Engine::Log::Warning("Scene record for " + record.productKey + " names " +
                                 std::to_string(ids.size()) + " finishes, the product has " +
                                 std::to_string(groups) + " material groups; the rest are ignored",
                             &product);
    }
    for (std::size_t g = 0; g < ids.size() && g < groups; ++g) {
        // An empty group keeps the template's finish; an unknown id is reported by the lookup
        // and keeps it too.
        if (ids[g].empty())
            continue;
        if (auto* finish = ResourceLookup::GetReference<KorvanMaterial>(ids[g]))
            product.ChangeMaterial(finish, static_cast<int>(g), false);
    }
}

// The surfaces of `candidates` that take the footprint, in their order; those of products on
// their way out (a scene being replaced) are gone by the next frame and take nothing.
std::vector<Surface*> Accepting(const std::vector<Surface*>& candidates,
                                const SurfaceCollider& footprint) {
    std::vector<Surface*> accepting;
    for (Surface* surface : candidates) {
        if (footprint.Accepts(surface->surfaceType.Get()) && !surface->IsDestroyPending())
            accepting.push_back(surface);
    }
    return accepting;
}

// The surfaces of the room itself among `surfaces`, those of no product: what a record's surface
// index counts in for a product without support.
std::vector<Surface*> RoomSurfaces(std::vector<Surface*> surfaces) {
    surfaces.erase(
        std::remove_if(surfaces.begin(), surfaces.end(),
                       [](const Surface* surface) { return surface->product.Get() != nullptr; }),
        surfaces.end());
    return surfaces;
}

int IndexOf(const std::vector<Surface*>& surfaces, const Surface* surface) {
    const auto found = std::find(surfaces.begin(), surfaces.end(), surface);
    return found == surfaces.end() ? -1 : static_cast<int>(found - surfaces.begin());
}

// Entry `index` of `named` when it has one; otherwise the first of `accepting`, which is all a
// document written before the index was kept (or in a room with fewer surfaces) says.
Surface* ChooseSurface(const std::vector<Surface*>& named, const std::vector<Surface*>& accepting,
                       int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < named.size())
        return named[static_cast<std::size_t>(index)];
    return accepting.empty() ? nullptr : accepting.front();
}

// What ChooseSurface picks from the room's surfaces of `surfaces` that take the footprint and from
// all of them that do, found in one pass that stops at the answer: every product loaded so far
// adds its own surfaces to the list, so building both lists for each record grows with the
// square of the room.
Surface* ChooseRoomSurface(const std::vector<Surface*>& surfaces, const SurfaceCollider& footprint,
                           int index) {
    Surface* first = nullptr;
    int roomSurfaces = 0;
    for (Surface* surface : surfaces) {
        if (!footprint.Accepts(surface->surfaceType.Get()) || surface->IsDestroyPending())
            continue;
        if (index < 0)
            return surface;
        if (first == nullptr)
            first = surface;
        if (surface->product.Get() == nullptr && roomSurfaces++ == index)
            return surface;
    }
    return first;
}

// False when the room has no surfaces at all.
glm::vec2 SavedPosition(const SerializedProduct& record) {
    const glm::vec2 position{record.localPos.x, record.localPos.y};
    // Out-of-range numbers in a document read as infinities; such a product starts at the
    // surface's centre instead of vanishing.
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return {0, 0};
    return position;
}

bool PlaceOnRoom(Product& product, const KorvanProduct& productTemplate,
                 const SerializedProduct& record, const std::vector<Surface*>& surfaces) {
    if (surfaces.empty()) {
        Engine::Log::Warning("No surfaces found in scene");
        return false;
    }
    const auto* templateFootprint = productTemplate.GetComponent<SurfaceCollider>();
    SurfaceCollider* footprint = product.surfaceCollider();
    Surface* target = nullptr;
    if (templateFootprint == nullptr || footprint == nullptr)
        Engine::Log::Warning("productTemplate.surfaceObject is null");
    else
        target = ChooseRoomSurface(surfaces, *templateFootprint, record.surfaceIndex);
    if (target == nullptr) {
        Engine::Log::Warning("Missing surface");
        return true;
    }
    footprint->SetSurface(target);
    footprint->SetPosition(SavedPosition(record));
    return true;
}

SnapPoint* FindTargetPoint(Product& support, const SerializedProduct& record) {
    const auto& points = support.snapPoints();
    if (record.suppAttachId != -1) {
        for (const Engine::Ref<SnapPoint>& point : points) {
            if (!point)
                continue;
            const std::optional<int> id = SnapPointId(*point);
            if (!id) {
                Engine::Log::Message("Non-KorvanSnapPoint found in " + support.GetObject().name);
                continue;
            }
            if (*id == -1) {
                Engine::Log::Message("SnapPoint with id -1 found in " + support.GetObject().name);
                continue;
            }
            if (*id == record.suppAttachId)
                return point.Get();
        }
    }
    if (record.suppAttachIndex >= 0 &&
        static_cast<std::size_t>(record.suppAttachIndex) < points.size())
        return points[static_cast<std::size_t>(record.suppAttachIndex)].Get();
    return nullptr;
}

// A product that stands on a table top or a cabinet's top rests on that product's surface.
bool PlaceOnSupportSurface(Product& product, const KorvanProduct& productTemplate, Product& support,
                           const SerializedProduct& record) {
    const auto* templateFootprint = productTemplate.GetComponent<SurfaceCollider>();
    SurfaceCollider* footprint = product.surfaceCollider();
    if (templateFootprint == nullptr || footprint == nullptr)
        return false;
    const std::vector<Surface*> accepting =
        Accepting(ActiveSurfacesOf(support), *templateFootprint);
    Surface* target = ChooseSurface(accepting, accepting, record.surfaceIndex);
    if (target == nullptr)
        return false;
    footprint->SetSurface(target);
    footprint->SetPosition(SavedPosition(record));
    return true;
}

bool PlaceOnSupport(Product& product, const KorvanProduct& productTemplate,
                    const SerializedProduct& record, const std::vector<Product*>& created) {
    const auto index = static_cast<std::size_t>(record.suppProductIndex);
    Product* support = index < created.size() ? created[index] : nullptr;
    DraggableSnap* snap = dynamic_cast<KorvanDraggableSnap*>(product.draggable());
    if (support != nullptr && snap == nullptr &&
        PlaceOnSupportSurface(product, productTemplate, *support, record))
        return true;
    SnapPoint* target = support != nullptr ? FindTargetPoint(*support, record) : nullptr;
    if (snap == nullptr || target == nullptr || !snap->SetPoint(target)) {
        Engine::Log::Warning(kPlacementFailed);
        return false;
    }
    return true;
}

// Where the footprint stands among the surfaces that take it: those of `support`, or of the
// room when it has none; -1 when it stands on none of them.
int SurfaceIndex(const SurfaceCollider& footprint, Product* support,
                 const std::vector<Surface*>& roomSurfaces) {
    if (!footprint.surface)
        return -1;
    const std::vector<Surface*> candidates =
        support != nullptr ? ActiveSurfacesOf(*support) : roomSurfaces;
    return IndexOf(Accepting(candidates, footprint), footprint.surface.Get());
}

}  // namespace

std::string KeyOf(Product& product) {
    const auto* resource = dynamic_cast<const IResource*>(&product);
    return resource != nullptr ? resource->GetKey() : std::string(IResource::kIgnoreKey);
}

SerializedProduct Serialize(Product& product, const SavedIndex& indexOf,
                            const std::vector<Surface*>& roomSurfaces) {
    SerializedProduct record;
    record.productKey = KeyOf(product);
    const auto* furniture = dynamic_cast<const KorvanProduct*>(&product);
    if (furniture != nullptr) {
        for (const Engine::Ref<KorvanMaterial>& finish : furniture->hMaterials)
            record.materialKeys.push_back(finish ? finish->id : std::string());
        record.visualToggleIndex = furniture->visualToggles.index;
    }
    record.suppProductIndex = IndexIn(indexOf, product.GetSupportProduct());
    if (auto* snap = dynamic_cast<DraggableSnap*>(product.draggable())) {
        if (snap->point) {
            if (const std::optional<int> id = SnapPointId(*snap->point))
                record.suppAttachId = *id;
        }
    } else if (auto* sliding = dynamic_cast<DraggableSurfaceObject*>(product.draggable())) {
        if (const SurfaceCollider* footprint = sliding->surfaceCollider()) {
            record.localPos = {footprint->localPos.x, footprint->localPos.y};
            record.surfaceIndex = SurfaceIndex(
                *footprint, record.suppProductIndex >= 0 ? product.GetSupportProduct() : nullptr,
                roomSurfaces);
        }
    }
    record.flipped = product.GetTransform().localScale.x < 0;
    return record;
}

std::vector<Surface*> ActiveSurfacesOf(Product& product) {
    std::vector<Surface*> active;
    for (const Engine::Ref<Surface>& surface : product.surfaces()) {
        if (surface && surface->IsActiveAndEnabled())
            active.push_back(surface.Get());
    }
    return active;
}

std::vector<SerializedProduct> SerializeAll(const std::vector<Product*>& all) {
    std::vector<SerializedProduct> records;
    if (all.empty())
        return records;
    // Looked up once: a room holds thousands of components.
    Engine::World* world = all.front()->GetWorld();
    const std::vector<Surface*> roomSurfaces =
        world != nullptr ? RoomSurfaces(world->FindAll<Surface>()) : std::vector<Surface*>{};
    SavedIndex indexOf;
    indexOf.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        indexOf.emplace(all[i], static_cast<int>(i));
    records.reserve(all.size());
    for (Product* product : all)
        records.push_back(Serialize(*product, indexOf, roomSurfaces));
    return records;
}

Product* Deserialize(const SerializedProduct& record, const std::vector<Product*>& created,
                     Engine::World& world, std::vector<Surface*>& surfaces) {
    KorvanProduct* productTemplate = ResourceLookup::GetReference<KorvanProduct>(record.productKey);
    if (productTemplate == nullptr) {
        Engine::Log::Warning("No product template found in resources for key " + record.productKey);
        return nullptr;
    }
    auto* product = Recreate(world, *productTemplate).GetComponent<KorvanProduct>();
    ApplyFinishes(*product, record);

    const bool onRoom = record.suppProductIndex < 0;
    const bool placed = onRoom ? PlaceOnRoom(*product, *productTemplate, record, surfaces)
                               : PlaceOnSupport(*product, *productTemplate, record, created);
    if (!placed && !onRoom) {
        // Hidden at once, so nothing counts or saves it before the destroy is carried out.
        product->GetObject().SetActive(false);
        world.Destroy(product->GetObject());
        return nullptr;
    }
    for (Surface* own : ActiveSurfacesOf(*product))
        surfaces.push_back(own);
    if (!placed)
        return nullptr;

    glm::vec3 scale = product->GetTransform().localScale;
    scale.x = record.flipped ? -std::fabs(scale.x) : std::fabs(scale.x);
    product->GetTransform().SetLocalScale(scale);
    product->visualToggles.SetIndex(record.visualToggleIndex);
    return product;
}

std::vector<Product*> DeserializeAll(std::span<const SerializedProduct> records,
                                     Engine::World& world, std::vector<Surface*>& surfaces) {
    std::vector<Product*> created;
    created.reserve(records.size());
    for (const SerializedProduct& record : records) {
        // A skipped record keeps its place, so the support indices of later ones still match.
        created.push_back(record.productKey == IResource::kIgnoreKey
                              ? nullptr
                              : Deserialize(record, created, world, surfaces));
    }
    return created;
}

void RestoreAccessoryGroups(Product& product, Engine::World& world) {
    auto* furniture = dynamic_cast<KorvanProduct*>(&product);
    if (furniture == nullptr)
        return;
    // Recreated directly, not through Attach(): loading records nothing for undo.
    for (const AccessoryGroup& group : furniture->accessoryButtons) {
        if (!IsInUse(group))
            continue;
        for (const SetSnap& setter : group.setters) {
            if (!setter.point || setter.point->occupied() || !setter.draggable)
                continue;
            Product* partTemplate = setter.draggable->product();
            if (partTemplate == nullptr)
                continue;
            Engine::SceneObject& copy = Recreate(world, *partTemplate);
            auto* drag = copy.GetComponent<DraggableSnap>();
            if (copy.GetComponent<Product>() == nullptr || drag == nullptr ||
                !drag->SetPoint(setter.point.Get()))
                world.Destroy(copy);
        }
    }
}

std::optional<std::vector<Product*>> DeserializeSpawnSet(KorvanProduct& templateProduct,
                                                         Engine::World& world) {
    if (templateProduct.spawnInstead.empty())
        return std::nullopt;
    std::vector<Surface*> surfaces = world.FindAll<Surface>();
    return DeserializeAll(templateProduct.spawnInstead, world, surfaces);
}

}  // namespace ProductRecords

}  // namespace Persistence
