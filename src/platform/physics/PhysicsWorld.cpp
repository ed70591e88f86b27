/*
 * Answers ray casts and overlap queries for one world and sends overlap notifications from a
 * system it adds to the PhysicsStep phase. Colliders enter and leave through Register and
 * Unregister, which keep the collider's registeredWith pointer and the broad phase in agreement.
 * Overlap queries and notifications first sync the broad phase with the world's moves and then use
 * its grid, while ray casts walk all registered colliders and ask each for its current geometry.
 * Even const queries write to the mutable broad phase, so two of them must not run on one world at
 * the same time.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/Geometry.h"
#include "platform/physics/detail/OverlapPairs.h"

namespace Engine {
namespace {

// Streams the number instead of using std::to_string, which would print a small value such as
// 1e-07 as 0.000000 and hide it in an error message.
std::string Describe(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string Describe(const glm::vec3& v) {
    std::ostringstream text;
    text << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return text.str();
}

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The system's callback captures this, so the object must stay at one address and the destructor
// must remove the system.
PhysicsWorld::PhysicsWorld(World& owner) : world(owner) {
    systemId = world.AddSystem(SystemPhase::PhysicsStep, [this](World&) { NotifyOverlaps(); });
}

PhysicsWorld::~PhysicsWorld() {
    world.RemoveSystem(systemId);
    // Colliders may outlive this object. Clearing their back pointer makes a later Unregister
    // comparison fail instead of leaving them pointing at a destroyed PhysicsWorld.
    for (Collider* collider : broadPhase.Ordered()) {
        collider->registeredWith = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    return world.GetExtension<PhysicsWorld>();
}

void PhysicsWorld::Register(Collider& collider) {
    // A second registration would give the collider a second entry and overwrite the slot number
    // that leads to the first one.
    if (collider.registeredWith == this) {
        return;
    }
    collider.registeredWith = this;
    broadPhase.Add(collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.registeredWith != this) {
        return;
    }
    collider.registeredWith = nullptr;
    broadPhase.Remove(collider);
}

LayerMask PhysicsWorld::GetLayerCollisionMask(int layer) const {
    return layerTable.GetCollisionMask(layer);
}

// The table is built from the defaults, not merged: on success, changes made earlier through
// GetLayerCollisionTable are lost.
PhysicsSettingsResult PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    return settings.BuildCollisionTable(layerTable);
}

// Keeps the nearest hit so far and shortens the reach to it, so later colliders are dropped by the
// cheap bounding-sphere test before the exact shape test. With hits at 5, 3 and 3 in registration
// order, the first 3 replaces the 5 and the second 3 is refused.
std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask layerMask) const {
    if (!IsFinite(origin) || !IsFinite(direction) || glm::length(direction) == 0.0f) {
        Log::Error("PhysicsWorld::Raycast(): origin " + Describe(origin) + " and direction " +
                   Describe(direction) +
                   " must be finite and the direction not zero; nothing was cast");
        return std::nullopt;
    }
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // rejected along with negative distances. Infinity passes.
    if (!(maxDistance >= 0.0f)) {
        Log::Error("PhysicsWorld::Raycast(): maxDistance " + Describe(maxDistance) +
                   " is not 0 or more; pass infinity for an unlimited ray");
        return std::nullopt;
    }
    const glm::dvec3 start(origin.x, origin.y, origin.z);
    // The heading must have unit length for hit distances to be in world units, so callers may
    // pass a direction of any non-zero length.
    const glm::dvec3 heading = glm::normalize(glm::dvec3(direction.x, direction.y, direction.z));
    std::optional<RaycastHit> nearest;
    for (Collider* collider : broadPhase.Ordered()) {
        if (!MaskContains(layerMask, collider->GetLayer())) {
            continue;
        }
        const ColliderGeometry geometry = collider->GetWorldGeometry();
        const double reach = nearest ? nearest->distance : maxDistance;
        if (!detail::RayMayReachSphere(start, heading, reach, detail::BoundingSphereOf(geometry))) {
            continue;
        }
        const std::optional<detail::RayShapeHit> hit =
            detail::RayShape(start, heading, detail::ToShape(geometry));
        // The sphere test is only a rough filter: a sphere can lie within reach while the shape
        // inside it is hit beyond maxDistance or not at all. The >= keeps the earlier registered
        // collider on a tie.
        if (!hit || hit->distance > maxDistance ||
            (nearest && hit->distance >= nearest->distance)) {
            continue;
        }
        const glm::dvec3 point = start + heading * hit->distance;
        nearest = RaycastHit{collider, glm::vec3(point), glm::vec3(hit->normal),
                             static_cast<float>(hit->distance)};
    }
    return nearest;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                LayerMask layerMask) const {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center,
                                                const glm::vec3& halfExtents,
                                                const glm::quat& rotation,
                                                LayerMask layerMask) const {
    // Zero half extents are allowed. NaN has to be caught by IsFinite, because the < 0 comparisons
    // are false for it.
    if (!IsFinite(center) || !IsFinite(halfExtents) || halfExtents.x < 0.0f ||
        halfExtents.y < 0.0f || halfExtents.z < 0.0f) {
        Log::Error("PhysicsWorld::OverlapBox(): centre " + Describe(center) + " and half extents " +
                   Describe(halfExtents) +
                   " must be finite and the half extents not negative; nothing was tested");
        return {};
    }
    const detail::Shape query =
        detail::ToShape(detail::ToBoxShape(OrientedBox{center, halfExtents, rotation}));
    return FindOverlapping(query, layerMask);
}

std::vector<Collider*> PhysicsWorld::OverlapCapsule(const glm::vec3& point0,
                                                    const glm::vec3& point1, float radius,
                                                    LayerMask layerMask) const {
    if (!IsFinite(point0) || !IsFinite(point1) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Error("PhysicsWorld::OverlapCapsule(): points " + Describe(point0) + " and " +
                   Describe(point1) + " and radius " + Describe(radius) +
                   " must be finite and the radius not negative; nothing was tested");
        return {};
    }
    const detail::Shape query =
        detail::ToShape(detail::ToCapsuleShape(Capsule{point0, point1, radius}));
    return FindOverlapping(query, layerMask);
}

// Narrows the candidates in steps: grid, flags and layer, bounding sphere against the query's box,
// and last the exact shape test, which costs the most. The result keeps the registration order
// that the broad phase's Query delivers.
std::vector<Collider*> PhysicsWorld::FindOverlapping(const detail::Shape& query,
                                                     LayerMask layerMask) const {
    // Must come before Query, or a collider that moved since the last sync would be looked up in
    // its old cells with its old shape.
    broadPhase.Sync(world);
    std::vector<detail::BroadPhase::Entry*> near;
    broadPhase.Query(query.bounds, near);
    std::vector<Collider*> found;
    for (const detail::BroadPhase::Entry* entry : near) {
        Collider* collider = entry->collider;
        // A collider whose destroy waits for the frame's end no longer takes up room.
        if (collider->isTrigger || collider->IsDestroyPending() ||
            !MaskContains(layerMask, collider->GetLayer())) {
            continue;
        }
        if (detail::SphereTouchesAabb(entry->sphere, query.bounds) &&
            detail::ShapesOverlap(query, entry->shape)) {
            found.push_back(collider);
        }
    }
    return found;
}

// Works in two passes: find the pairs and list who is told about which collider, then call the
// hooks. No hook runs while the broad phase or the pairs are being read.
void PhysicsWorld::NotifyOverlaps() {
    struct Delivery {
        Ref<Component> receiver;
        Ref<Collider> other;
    };
    // Collected first and delivered after: overlap hooks may move, disable or destroy anything.
    std::vector<Delivery> deliveries;
    // Tells a receiver once per other collider. If two child colliders of one body both overlap a
    // wall, the body's components are collected for both pairs but hear of the wall once, while
    // the wall's components hear of each child collider.
    std::set<std::pair<const Component*, const Collider*>> seen;
    const auto addReceivers = [&](const SceneObject& object, Collider& other) {
        for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
            Component& receiver = object.GetComponentAt(i);
            if (receiver.IsActiveAndEnabled() && seen.emplace(&receiver, &other).second) {
                deliveries.push_back(Delivery{&receiver, &other});
            }
        }
    };
    // Tells the collider's own object and, when the collider sits below its body, the body's
    // object too. Objects between the two are not told.
    const auto addSide = [&](Collider& self, Collider& other) {
        addReceivers(self.GetObject(), other);
        const SceneObject& body = self.GetBodyObject();
        if (&body != &self.GetObject()) {
            addReceivers(body, other);
        }
    };
    broadPhase.Sync(world);
    for (const detail::ColliderPair& pair : detail::FindNotifiedPairs(broadPhase, layerTable)) {
        addSide(*pair.first, *pair.second);
        addSide(*pair.second, *pair.first);
    }
    for (const Delivery& delivery : deliveries) {
        Component* receiver = delivery.receiver.Get();
        Collider* other = delivery.other.Get();
        // Checked again because an earlier hook in this loop may have destroyed either side or
        // disabled the receiver since collection.
        if (receiver && other && receiver->IsActiveAndEnabled()) {
            Collider::SendOverlap(*receiver, *other);
        }
    }
}

}  // namespace Engine
