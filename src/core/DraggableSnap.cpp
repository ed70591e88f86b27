/*
 * Carries a module from snap point to snap point. Each drag frame ranks the points by screen
 * distance to the pointer and poses the module at the nearest one that fits and is unobstructed;
 * with none in reach it floats before a surface or is hidden. The first drag call gives up the
 * occupied point, and the release attaches to the point hovered last or destroys the module. The
 * point's occupier and the module's `point` refer to each other, so attaching goes through
 * SetPoint(), while previews only change the pose.
 */
#include "core/DraggableSnap.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/ClickManager.h"
#include "core/Product.h"
#include "core/SnapPoint.h"
#include "core/SnapPointIndex.h"
#include "core/Surface.h"
#include "core/SurfaceExtensions.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/UiQueryService.h"

namespace StandardConfigurator {
namespace {

// `direction` indexes the vector, so it must be 0, 1 or 2; 1 gives (0, 1, 0). CaptureCollidersOf()
// skips capsules with other values before calling.
glm::vec3 CapsuleAxis(int direction) {
    glm::vec3 axis(0.0f);
    axis[direction] = 1.0f;
    return axis;
}

}  // namespace

void DraggableSnap::VisitFields(Engine::FieldVisitor& visitor) {
    Draggable::VisitFields(visitor);
    visitor("layerMaskOverride", layerMaskOverride);
}

Engine::LayerMask DraggableSnap::layerMask() {
    const int layer = GetObject().GetLayer();
    // The mask is kept until the object's layer changes, so an edit of the collision table goes
    // unnoticed until then. With the override flag set it is read anew on every call.
    if (layerMaskOverride || layer != cachedLayer) {
        Engine::World* world = GetWorld();
        cachedMask = world ? Engine::PhysicsWorld::Of(*world).GetLayerCollisionMask(layer)
                           : Engine::kAllLayers;
        cachedLayer = layer;
    }
    return cachedMask;
}

bool DraggableSnap::SetPoint(SnapPoint* newPoint) {
    // Only a point this module holds is freed: a hidden module's point may have been taken by
    // another module since, which must keep it.
    if (SnapPoint* old = point.Get(); old != nullptr && old->GetOccupier() == this) {
        old->SetOccupier(nullptr);
    }
    if (newPoint != nullptr) {
        const DraggableSnap* holder = newPoint->GetOccupier();
        if (holder != nullptr && holder != this) {
            return false;
        }
        // Posed before the point is told, so the module is already in place when the point learns
        // of its occupier.
        PlaceAt(*newPoint);
        newPoint->SetOccupier(this);
    }
    point = newPoint;
    return true;
}

void DraggableSnap::PreviewAtPoint(SnapPoint* candidate) {
    if (candidate != nullptr) {
        PlaceAt(*candidate);
    }
}

// Leaves `point` and the occupier alone, which lets a preview use the pose without claiming the
// point.
void DraggableSnap::PlaceAt(const SnapPoint& target) {
    const Engine::Transform& pose = target.GetTransform();
    Engine::Transform& own = GetTransform();
    own.SetPosition(pose.GetPosition());
    own.SetRotation(pose.GetRotation());
    own.SetLocalScale(pose.localScale);
}

bool DraggableSnap::FitsOn(SnapPoint& candidate) {
    if (candidate.Hidden()) {
        return false;
    }
    Product* own = product();
    if (own == nullptr || !candidate.IsProductAllowed(own->sourceTemplate.Get())) {
        return false;
    }
    // A point held by this very module still counts as free.
    const DraggableSnap* holder = candidate.GetOccupier();
    if (holder != nullptr && holder != this) {
        return false;
    }
    // The module's own points move with it, so snapping to one of them would place it relative to
    // itself.
    for (const Engine::Ref<SnapPoint>& ownPoint : own->snapPoints()) {
        if (ownPoint.Get() == &candidate) {
            return false;
        }
    }
    return true;
}

// A drag has already given up `point`, so the hovered point decides while it lasts and the
// attached one afterwards. The base class's collision flag plays no part here.
bool DraggableSnap::IsValidPosition() {
    return dragging ? static_cast<bool>(hoveredPoint) : static_cast<bool>(point);
}

SnapPoint* DraggableSnap::LockedPoint() const {
    SnapPoint* current = point.Get();
    return current != nullptr && current->startProductLocked ? current : nullptr;
}

void DraggableSnap::OnDragStart() {
    if (LockedPoint() != nullptr) {
        return;
    }
    // Copied first, because SetPoint(nullptr) clears `point`.
    hoveredPoint = point;
    SetPoint(nullptr);
}

void DraggableSnap::OnDrag() {
    // Checked before the base call, so a locked module does not enter the dragging state and the
    // base class has no drag to end on release.
    if (SnapPoint* locked = LockedPoint()) {
        HandPressToParent(*locked);
        return;
    }
    Draggable::OnDrag();
    Engine::World& world = *GetWorld();
    Engine::Camera* camera = Engine::Camera::GetMain(world);
    // Found afresh each frame; a point kept from the frame before would still be attached to on
    // release after the pointer had left it.
    hoveredPoint = nullptr;
    if (camera != nullptr) {
        float distance = 0;
        SnapPoint* nearest =
            GetNearestPoint(*camera, Engine::Input::StateOf(world).GetPointerPosition(), distance);
        // A search that finds nothing leaves the distance infinite and fails this test. A distance
        // of exactly 100 still passes.
        if (distance <= kMaxScreenDistance) {
            hoveredPoint = nearest;
        }
    }
    if (SnapPoint* hovered = hoveredPoint.Get()) {
        if (!GetObject().IsActiveSelf()) {
            GetObject().SetActive(true);
        }
        PreviewAtPoint(hovered);
    } else {
        FloatOverSurface(camera);
    }
    // Comes last, when the module's pose for this frame is settled, whether it previews or floats.
    if (Product* own = product()) {
        own->UpdateAttachedPositions(true);
    }
}

void DraggableSnap::HandPressToParent(SnapPoint& locked) {
    Product* parent = locked.product.Get();
    // Without a parent product or a click manager the drag has no effect, and the locked module
    // stays where it is.
    if (parent == nullptr || !ClickManager::instance) {
        return;
    }
    std::vector<IClickable*> press{parent};
    if (Draggable* parentDrag = parent->draggable()) {
        press.push_back(parentDrag);
    }
    ClickManager::instance->SimulateClick(press);
}

void DraggableSnap::FloatOverSurface(Engine::Camera* camera) {
    Engine::SceneObject& object = GetObject();
    Surface* chosen = nullptr;
    Engine::Ray ray;
    if (camera != nullptr) {
        Engine::World& world = *GetWorld();
        ray = camera->ScreenPointToRay(Engine::UiQueryService::Of(world).GetLastPointerPosition());
        std::vector<Surface*> surfaces;
        for (Surface* surface : world.FindAll<Surface>()) {
            // Surfaces on the module or below it move along with it; floating in front of one
            // would place the module relative to its own last position, frame after frame.
            if (!BelongsToThisModule(surface->GetObject())) {
                surfaces.push_back(surface);
            }
        }
        chosen = SurfaceExtensions::GetBestMatch(surfaces, ray);
    }
    if (chosen == nullptr) {
        // Hidden but still being dragged: a later frame shows it again once it has a point or a
        // surface.
        if (object.IsActiveSelf()) {
            object.SetActive(false);
        }
        return;
    }
    float enter = 0;
    if (chosen->ToPlane().Raycast(ray, enter)) {
        // In front is the side the user looks from: a room's walls may face out of the room,
        // and a module floating behind one would vanish from view.
        glm::vec3 front = chosen->GetTransform().Forward();
        // For example, a forward of (0, 0, 1) and a ray along (0, 0, 1) give a dot product of 1,
        // so front becomes (0, 0, -1). With the hit at z = 5 the module then hovers at z = 4.7, on
        // the viewer's side.
        if (glm::dot(front, ray.direction) > 0.0f) {
            front = -front;
        }
        GetTransform().SetPosition(ray.GetPoint(enter) + front * kFloatDistance);
    }
    if (!object.IsActiveSelf()) {
        object.SetActive(true);
    }
}

bool DraggableSnap::BelongsToThisModule(const Engine::SceneObject& object) const {
    // Modules can be nested, so each one above the object is compared, not just the nearest.
    for (const DraggableSnap* owner : object.GetComponentsInParent<DraggableSnap>(true)) {
        if (owner == this) {
            return true;
        }
    }
    return false;
}

void DraggableSnap::OnDragEnd() {
    if (LockedPoint() != nullptr) {
        return;
    }
    // A failed attach (the point was taken meanwhile) is treated as a drop away from every point.
    if (hoveredPoint && SetPoint(hoveredPoint.Get())) {
        return;
    }
    // Also reached when no point was hovered. The old point was freed when the drag started, so
    // there is no attachment to fall back on.
    GetWorld()->Destroy(GetObject());
}

void DraggableSnap::OnDestroy() {
    SnapPoint* current = point.Get();
    if (current != nullptr && current->GetOccupier() == this) {
        current->SetOccupier(nullptr);
    }
}

SnapPoint* DraggableSnap::GetNearestPoint(Engine::Camera& camera, glm::vec2 pointer,
                                          float& distance) {
    Engine::World* world = GetWorld();
    // The index belongs to a world; without one the list of all points is searched instead.
    if (world == nullptr) {
        return GetNearestPoint(camera, pointer, SnapPoint::All(), distance);
    }
    distance = std::numeric_limits<float>::infinity();
    // The shapes are relative to the module, so one capture serves every candidate pose. It must
    // come before TakeNearestUnobstructed(), whose obstruction test reads them.
    CaptureObstructionShapes();
    const Engine::Camera::Projector projector = camera.GetProjector();
    // Whether a point fits is read only as the candidates come off the heap: a room's points
    // spread over the whole object graph, and the answer is usually among the first few.
    candidates.clear();
    for (const SnapPointIndex::Entry& entry : SnapPointIndex::Of(*world).OnScreen(projector)) {
        // A point behind the camera has no place on the screen.
        if (entry.screen.z > 0.0f) {
            candidates.push_back(
                {entry.point, glm::distance(glm::vec2(entry.screen), pointer), entry.order, false});
        }
    }
    return TakeNearestUnobstructed(distance);
}

// Unlike the search through the index, this one asks FitsOn() for each point up front and marks
// the candidates as fitting, so the question is not repeated later. The position in `points`
// settles equal distances.
SnapPoint* DraggableSnap::GetNearestPoint(Engine::Camera& camera, glm::vec2 pointer,
                                          const std::vector<SnapPoint*>& points, float& distance) {
    distance = std::numeric_limits<float>::infinity();
    CaptureObstructionShapes();
    candidates.clear();
    const Engine::Camera::Projector projector = camera.GetProjector();
    for (std::size_t i = 0; i < points.size(); ++i) {
        SnapPoint* candidate = points[i];
        if (candidate == nullptr || !FitsOn(*candidate)) {
            continue;
        }
        const glm::vec3 screen = projector.ToScreen(candidate->GetTransform().GetPosition());
        // A point behind the camera has no place on the screen.
        if (screen.z <= 0.0f) {
            continue;
        }
        candidates.push_back({candidate, glm::distance(glm::vec2(screen), pointer), i, true});
    }
    return TakeNearestUnobstructed(distance);
}

SnapPoint* DraggableSnap::TakeNearestUnobstructed(float& distance) {
    // Nearest first, equal distances in list order; usually one of the first few passes, so the
    // candidates come off a heap instead of all being sorted.
    std::vector<std::size_t>& order = candidateOrder;
    order.resize(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The standard heap keeps its greatest element on top, so the comparison is reversed to bring
    // up the nearest. Distances 30, 12 and 12 with orders 0, 1 and 2 come off as orders 1, 2, 0.
    const auto fartherAt = [this](std::size_t a, std::size_t b) {
        const Candidate& ca = candidates[a];
        const Candidate& cb = candidates[b];
        return ca.distance != cb.distance ? ca.distance > cb.distance : ca.order > cb.order;
    };
    std::make_heap(order.begin(), order.end(), fartherAt);
    while (!order.empty()) {
        // Moves the top index to the back of the vector, where it is read and then removed.
        std::pop_heap(order.begin(), order.end(), fartherAt);
        const Candidate& candidate = candidates[order.back()];
        order.pop_back();
        // The fit is settled first, which spares the physics queries for points that would be
        // refused anyway.
        if ((candidate.fits || FitsOn(*candidate.point)) &&
            PassesObstructionTest(*candidate.point)) {
            distance = candidate.distance;
            return candidate.point;
        }
    }
    // `distance` is written only on success, so it still holds the infinity set by the caller.
    return nullptr;
}

void DraggableSnap::CaptureObstructionShapes() {
    shapes.boxes.clear();
    shapes.capsules.clear();
    CaptureCollidersOf(GetObject());
}

// The module itself counts even while it is still hidden (a fresh spawn); inactive parts of it
// do not.
void DraggableSnap::CaptureCollidersOf(Engine::SceneObject& node) {
    const Engine::Transform& module = GetTransform();
    // Takes a collider's world rotation into the module's frame. PassesObstructionTest()
    // multiplies the candidate's rotation back on, which turns the box as if the module stood
    // there.
    const glm::quat toModule = glm::inverse(module.GetRotation());
    for (std::size_t i = 0; i < node.GetComponentCount(); ++i) {
        Engine::Component& component = node.GetComponentAt(i);
        if (!component.IsEnabled()) {
            continue;
        }
        const Engine::Transform& frame = component.GetTransform();
        if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(&component)) {
            const glm::vec3 worldCenter = frame.TransformPoint(box->center);
            // The absolute value keeps extents positive under a mirrored scale: size (2, 1, 1)
            // with scale (-1, 1, 3) gives (1, 0.5, 1.5).
            shapes.boxes.push_back({module.InverseTransformPoint(worldCenter),
                                    glm::abs(box->size * 0.5f * frame.localScale),
                                    toModule * frame.GetRotation()});
        } else if (const auto* capsule = dynamic_cast<const Engine::CapsuleCollider*>(&component)) {
            if (capsule->direction < 0 || capsule->direction > 2) {
                continue;
            }
            const glm::vec3 half = CapsuleAxis(capsule->direction) * (capsule->height * 0.5f);
            shapes.capsules.push_back(
                {module.InverseTransformPoint(frame.TransformPoint(capsule->center + half)),
                 module.InverseTransformPoint(frame.TransformPoint(capsule->center - half)),
                 capsule->radius});
        }
    }
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        Engine::SceneObject& child = node.GetChild(i);
        if (child.IsActiveSelf()) {
            CaptureCollidersOf(child);
        }
    }
}

// Queries physics with the captured shapes at the candidate's pose, without moving the module. One
// blocked shape is enough to refuse the point; a module with no captured shapes passes.
bool DraggableSnap::PassesObstructionTest(SnapPoint& candidate) {
    if (!candidate.collisionCheck) {
        return true;
    }
    const Engine::PhysicsWorld& physics = Engine::PhysicsWorld::Of(*GetWorld());
    const Engine::LayerMask mask = layerMask();
    const Engine::Transform& pose = candidate.GetTransform();
    const glm::quat rotation = pose.GetRotation();
    for (const Engine::OrientedBox& box : shapes.boxes) {
        if (!AllHarmless(physics.OverlapBox(pose.TransformPoint(box.center), box.halfExtents,
                                            rotation * box.rotation, mask),
                         candidate)) {
            return false;
        }
    }
    for (const Engine::Capsule& capsule : shapes.capsules) {
        if (!AllHarmless(
                physics.OverlapCapsule(pose.TransformPoint(capsule.point0),
                                       pose.TransformPoint(capsule.point1), capsule.radius, mask),
                candidate)) {
            return false;
        }
    }
    return true;
}

bool DraggableSnap::AllHarmless(const std::vector<Engine::Collider*>& colliders,
                                const SnapPoint& candidate) {
    Product* own = product();
    for (const Engine::Collider* collider : colliders) {
        const Product* owner = collider->GetObject().GetComponentInParent<Product>(true);
        // Only the module's own product and the one carrying the candidate point may overlap. The
        // module's own colliders are still in the scene during the search, so they have to be
        // tolerated. A collider that belongs to no product blocks.
        const bool harmless =
            owner != nullptr && (owner == own || owner == candidate.product.Get());
        if (!harmless) {
            lastBlockingProduct = own;
            return false;
        }
    }
    return true;
}

}  // namespace StandardConfigurator
