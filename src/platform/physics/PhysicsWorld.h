#pragma once
// The physics of one world: the registry of active and enabled colliders, the layer-collision
// table, ray casts and overlap queries against layer masks, and the overlap notifications sent
// every physics step. Get it with PhysicsWorld::Of(world).
//
// Touching is not overlapping: shapes whose penetration is at most 1e-6 m do not overlap, any
// deeper penetration does. Results come in collider registration order (the order colliders
// were last enabled). Behind the queries, a broad phase keeps the colliders' world shapes in a
// grid, following the world's moves.

#include <limits>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/math/Ray.h"
#include "platform/physics/LayerCollisionTable.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/detail/BroadPhase.h"
#include "platform/scene/World.h"

namespace Engine {

class Collider;

class PhysicsWorld final : public WorldExtension {
public:
    explicit PhysicsWorld(World& owner);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    [[nodiscard]] static PhysicsWorld& Of(World& world);

    // Registration order.
    [[nodiscard]] const std::vector<Collider*>& GetColliders() const {
        return broadPhase.Ordered();
    }

    [[nodiscard]] LayerCollisionTable& GetLayerCollisionTable() { return layerTable; }
    [[nodiscard]] const LayerCollisionTable& GetLayerCollisionTable() const { return layerTable; }
    // The layers that collide with `layer`, as a mask for the queries below.
    [[nodiscard]] LayerMask GetLayerCollisionMask(int layer) const;
    // Replaces the table; on an error the table is left as it was.
    [[nodiscard]] PhysicsSettingsResult ApplySettings(const PhysicsSettings& settings);

    // The nearest collider along the ray within `maxDistance`, triggers included. A ray that
    // starts inside a collider hits it at distance 0, at the origin; equal distances go to the
    // earlier registered collider.
    [[nodiscard]] std::optional<RaycastHit> Raycast(
        const glm::vec3& origin, const glm::vec3& direction,
        float maxDistance = std::numeric_limits<float>::infinity(),
        LayerMask layerMask = kAllLayers) const;
    [[nodiscard]] std::optional<RaycastHit> Raycast(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        LayerMask layerMask = kAllLayers) const;

    // The overlap queries pass over colliders whose destroy is pending: they leave at the
    // frame's end, so nothing placed meanwhile is in their way.
    // Non-trigger colliders that overlap the box.
    [[nodiscard]] std::vector<Collider*> OverlapBox(const glm::vec3& center,
                                                    const glm::vec3& halfExtents,
                                                    const glm::quat& rotation,
                                                    LayerMask layerMask = kAllLayers) const;
    // Non-trigger colliders that overlap the capsule around the segment point0-point1.
    [[nodiscard]] std::vector<Collider*> OverlapCapsule(const glm::vec3& point0,
                                                        const glm::vec3& point1, float radius,
                                                        LayerMask layerMask = kAllLayers) const;

private:
    friend class Collider;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // After the physics-step hooks: every overlapping pair of colliders of different bodies, at
    // least one of them under a Rigidbody, whose layers collide.
    void NotifyOverlaps();
    // Non-trigger colliders in `layerMask` that overlap the query shape.
    [[nodiscard]] std::vector<Collider*> FindOverlapping(const detail::Shape& query,
                                                         LayerMask layerMask) const;

    World& world;
    int systemId = 0;
    // Brought up to date with the world's moves by every query.
    mutable detail::BroadPhase broadPhase;
    LayerCollisionTable layerTable;
};

}  // namespace Engine
