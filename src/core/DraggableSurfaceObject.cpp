#include "core/DraggableSurfaceObject.h"

#include <algorithm>
#include <vector>

#include "core/Product.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "core/SurfaceExtensions.h"
#include "core/SurfaceType.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/UiQueryService.h"

namespace StandardConfigurator {
namespace {

// How close (metres) an edge must come to a neighbour's edge before it snaps to it.
constexpr float kSnapBias = 0.03f;
// The gap a dragged footprint keeps to the edges of its surface.
constexpr float kSurfaceMargin = 0.01f;
// The least gap to a pushed edge; a zero gap would put the footprint's top or right edge on the
// surface's excluded edge and make every pushed position invalid.
constexpr float kMinPushOffset = 0.0001f;

}  // namespace

void DraggableSurfaceObject::VisitFields(Engine::FieldVisitor& visitor) {
    Draggable::VisitFields(visitor);
    visitor("snapType", snapType);
    visitor("snapSpacing", snapSpacing);
    visitor("push", push);
    visitor("pushOffset", pushOffset);
    pushOffset = std::max(pushOffset, kMinPushOffset);
}

SurfaceCollider* DraggableSurfaceObject::surfaceCollider() {
    if (!cachedSurfaceCollider) {
        cachedSurfaceCollider = GetComponent<SurfaceCollider>();
    }
    return cachedSurfaceCollider.Get();
}

std::optional<Engine::Ray> DraggableSurfaceObject::PointerRay() const {
    Engine::World* world = GetWorld();
    if (world == nullptr) {
        return std::nullopt;
    }
    const Engine::Camera* camera = Engine::Camera::GetMain(*world);
    if (camera == nullptr) {
        return std::nullopt;
    }
    return camera->ScreenPointToRay(Engine::UiQueryService::Of(*world).GetLastPointerPosition());
}

void DraggableSurfaceObject::OnPress(bool isDown) {
    SurfaceCollider* footprint = surfaceCollider();
    if (isDown && footprint != nullptr) {
        if (Surface* surface = footprint->surface.Get()) {
            SurfaceHit hit;
            const std::optional<Engine::Ray> ray = PointerRay();
            if (ray && surface->Raycast(*ray, hit)) {
                offset = footprint->localPos - hit.pointUnclamped;
            }
        }
        startPos = footprint->localPos;
        startSurface = footprint->surface;
    }
    Draggable::OnPress(isDown);
}

void DraggableSurfaceObject::OnDrag() {
    Draggable::OnDrag();
    SurfaceCollider* footprint = surfaceCollider();
    const std::optional<Engine::Ray> ray = PointerRay();
    if (footprint == nullptr || !ray) {
        return;
    }
    Engine::SceneObject& object = GetObject();
    Surface* target = SurfaceExtensions::GetBestMatch(Candidates(*footprint), *ray);
    if (target == nullptr) {
        if (object.IsActiveSelf()) {
            object.SetActive(false);
        }
        return;
    }
    footprint->SetSurface(target);
    SurfaceHit hit;
    if (target->Raycast(*ray, hit)) {
        footprint->SetPosition(hit.pointUnclamped + offset);
        SnapToNeighbours(*footprint);
        footprint->KeepInsideSurface(kSurfaceMargin);
    }
    if (!object.IsActiveSelf()) {
        object.SetActive(true);
    }
    if (push != Direction::None) {
        ForcePush(push);
    }
}

std::vector<Surface*> DraggableSurfaceObject::Candidates(const SurfaceCollider& footprint) {
    // A product cannot rest on itself or on what rests on it: that would make it move with
    // its own placement.
    std::vector<Product*> carried;
    if (Product* own = product()) {
        carried = own->GetSupportedProducts(true);
        carried.push_back(own);
    }
    std::vector<Surface*> candidates;
    for (Surface* surface : GetWorld()->FindAll<Surface>()) {
        const Product* owner = surface->product.Get();
        if (footprint.Accepts(surface->surfaceType.Get()) &&
            (owner == nullptr ||
             std::find(carried.begin(), carried.end(), owner) == carried.end())) {
            candidates.push_back(surface);
        }
    }
    return candidates;
}

void DraggableSurfaceObject::SnapToNeighbours(SurfaceCollider& footprint) {
    if (snapType == SnapType::None) {
        return;
    }
    // A snap moves the footprint and may re-place the products resting on it; walk a copy so
    // the surface's list can change underneath.
    const std::vector<Engine::Ref<SurfaceCollider>> neighbours = footprint.surface->Objects();
    for (const Engine::Ref<SurfaceCollider>& entry : neighbours) {
        SurfaceCollider* other = entry.Get();
        if (other == nullptr || other == &footprint) {
            continue;
        }
        float spacing = snapSpacing;
        Product* otherProduct = other->product.Get();
        if (auto* otherDrag = dynamic_cast<DraggableSurfaceObject*>(
                otherProduct ? otherProduct->draggable() : nullptr)) {
            spacing = std::max(spacing, otherDrag->snapSpacing);
        }
        if (snapType == SnapType::Solid) {
            footprint.SnapSolid(*other, kSnapBias, spacing);
        } else {
            footprint.SnapAlligned(*other, kSnapBias, spacing);
        }
    }
}

void DraggableSurfaceObject::OnDragEnd() {
    // A product released while over no surface it accepts is hidden; it never stays so.
    if (!GetObject().IsActiveSelf() || !IsValidPosition()) {
        Revert();
    }
}

bool DraggableSurfaceObject::IsValidPosition() {
    SurfaceCollider* footprint = surfaceCollider();
    if (footprint == nullptr || !footprint->surface || isColliding) {
        return false;
    }
    if (Product* own = product()) {
        for (Product* supported : own->GetSupportedProducts(true)) {
            Draggable* behaviour = supported->draggable();
            if (behaviour != nullptr && behaviour->isColliding) {
                return false;
            }
        }
    }
    return IsInsideSurfaceRect(footprint->surface->ToRect()) &&
           !footprint->CollidesWithAnything(false);
}

void DraggableSurfaceObject::ForcePush(Direction direction) {
    SurfaceCollider* footprint = surfaceCollider();
    if (footprint == nullptr || !footprint->surface) {
        return;
    }
    const glm::vec2 half = footprint->surface->extents();
    switch (direction) {
        case Direction::Up:
            footprint->PushAgainstUp(half.y, pushOffset);
            break;
        case Direction::Down:
            footprint->PushAgainstDown(-half.y, pushOffset);
            break;
        case Direction::Left:
            footprint->PushAgainstLeft(-half.x, pushOffset);
            break;
        case Direction::Right:
            footprint->PushAgainstRight(half.x, pushOffset);
            break;
        case Direction::None:
            break;
    }
}

bool DraggableSurfaceObject::IsInsideSurfaceRect(const Engine::Rect& surfaceRect) {
    SurfaceCollider* footprint = surfaceCollider();
    if (footprint == nullptr) {
        return false;
    }
    return surfaceRect.Contains(footprint->rect.min()) &&
           surfaceRect.Contains(footprint->rect.max());
}

void DraggableSurfaceObject::Revert() {
    if (spawning) {
        GetWorld()->Destroy(GetObject());
        return;
    }
    SurfaceCollider* footprint = surfaceCollider();
    if (footprint == nullptr) {
        return;
    }
    // Shown before it is placed, so the products resting on it show with it.
    if (startSurface) {
        GetObject().SetActive(true);
    }
    footprint->SetSurface(startSurface.Get());
    footprint->SetPosition(startPos);
}

}  // namespace StandardConfigurator
