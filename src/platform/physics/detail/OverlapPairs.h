#pragma once
// The pairs of colliders that overlap notifications go to in one physics step. Only the physics
// folder's own sources include this.

#include <utility>
#include <vector>

#include "platform/physics/Fwd.h"

namespace Engine::detail {

using ColliderPair = std::pair<Collider*, Collider*>;

// Pairs (a, b) with a registered before b, ordered by a then b: they overlap, belong to
// different bodies, at least one body has a Rigidbody, and their layers collide. Triggers count.
[[nodiscard]] std::vector<ColliderPair> FindNotifiedPairs(const std::vector<Collider*>& colliders,
                                                          const LayerCollisionTable& table);

}  // namespace Engine::detail
