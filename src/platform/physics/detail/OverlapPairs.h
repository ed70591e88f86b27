#pragma once
// The pairs of colliders that overlap notifications go to in one physics step. Only the physics
// folder's own sources include this.

#include <utility>
#include <vector>

#include "platform/physics/Fwd.h"
#include "platform/physics/detail/BroadPhase.h"

namespace Engine::detail {

using ColliderPair = std::pair<Collider*, Collider*>;

// Pairs (a, b) with a registered before b, ordered by a then b: they overlap, belong to
// different bodies, at least one body has a Rigidbody, and their layers collide. Triggers count.
// Each collider under a body meets only the colliders its broad-phase cells hold.
[[nodiscard]] std::vector<ColliderPair> FindNotifiedPairs(BroadPhase& broadPhase,
                                                          const LayerCollisionTable& table);

}  // namespace Engine::detail
