/*
 * Collects the collider pairs to notify by querying the broad phase around each moving collider
 * and running the exact test on what it returns. Work starts from moving entries only, so two
 * still colliders are never paired. The results are sorted by entry order, which makes their
 * sequence independent of how the broad phase lists neighbours.
 */
#include "platform/physics/detail/OverlapPairs.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/LayerCollisionTable.h"

namespace Engine::detail {
namespace {

using Entry = BroadPhase::Entry;

// Conditions run from cheap to costly, so the exact shape test is reached only when body, layers,
// spheres and bounds all let the pair through.
bool Notified(const Entry& a, const Entry& b, const LayerCollisionTable& table) {
    return a.body != b.body && table.Collides(a.collider->GetLayer(), b.collider->GetLayer()) &&
           SpheresTouch(a.sphere, b.sphere) && a.shape.bounds.Overlaps(b.shape.bounds) &&
           ShapesOverlap(a.shape, b.shape);
}

}  // namespace

std::vector<ColliderPair> FindNotifiedPairs(BroadPhase& broadPhase,
                                            const LayerCollisionTable& table) {
    // Keeps entries rather than colliders, because the sort needs their order value.
    struct Found {
        const Entry* first;
        const Entry* second;
    };
    std::vector<Found> found;
    std::vector<Entry*> near;
    for (const Entry* self : broadPhase.Moving()) {
        broadPhase.Query(self->shape.bounds, near);
        for (const Entry* other : near) {
            // Two moving colliders meet once, from the earlier one.
            if (other == self || (other->moving && other->order < self->order))
                continue;
            if (Notified(*self, *other, table)) {
                // A still collider may have the lower order. Moving entry 5 meeting still entry 1
                // is stored as (1, 5), and entry 1 starts no query of its own.
                found.push_back(self->order < other->order ? Found{self, other}
                                                           : Found{other, self});
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.first->order != b.first->order ? a.first->order < b.first->order
                                                : a.second->order < b.second->order;
    });
    std::vector<ColliderPair> pairs;
    pairs.reserve(found.size());
    for (const Found& pair : found)
        pairs.emplace_back(pair.first->collider, pair.second->collider);
    return pairs;
}

}  // namespace Engine::detail
