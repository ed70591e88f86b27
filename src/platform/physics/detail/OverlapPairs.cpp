#include "platform/physics/detail/OverlapPairs.h"

#include <optional>

#include "platform/physics/Collider.h"
#include "platform/physics/LayerCollisionTable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/Geometry.h"

namespace Engine::detail {
namespace {

// The shape parts are built on first need: without moving bodies none are, and most pairs are
// rejected by their spheres before an exact shape is wanted.
struct StepEntry {
    Collider* collider = nullptr;
    const SceneObject* body = nullptr;
    bool moving = false;
    int layer = 0;
    std::optional<ColliderGeometry> geometry;
    Sphere sphere;
    std::optional<Shape> shape;

    const Sphere& GetSphere() {
        if (!geometry) {
            geometry = collider->GetWorldGeometry();
            sphere = BoundingSphereOf(*geometry);
        }
        return sphere;
    }
    const Shape& GetShape() {
        if (!shape) {
            GetSphere();
            shape = ToShape(*geometry);
        }
        return *shape;
    }
};

std::vector<StepEntry> Snapshot(const std::vector<Collider*>& colliders) {
    std::vector<StepEntry> entries;
    entries.reserve(colliders.size());
    for (Collider* collider : colliders) {
        StepEntry& entry = entries.emplace_back();
        const Rigidbody* body = collider->GetAttachedRigidbody();
        entry.collider = collider;
        entry.moving = body != nullptr;
        entry.body = body ? &body->GetObject() : &collider->GetObject();
        entry.layer = collider->GetLayer();
    }
    return entries;
}

bool Notified(StepEntry& a, StepEntry& b, const LayerCollisionTable& table) {
    if (a.body == b.body || !table.Collides(a.layer, b.layer) ||
        !SpheresTouch(a.GetSphere(), b.GetSphere())) {
        return false;
    }
    const Shape& shapeA = a.GetShape();
    const Shape& shapeB = b.GetShape();
    return shapeA.bounds.Overlaps(shapeB.bounds) && ShapesOverlap(shapeA, shapeB);
}

}  // namespace

std::vector<ColliderPair> FindNotifiedPairs(const std::vector<Collider*>& colliders,
                                            const LayerCollisionTable& table) {
    std::vector<StepEntry> entries = Snapshot(colliders);
    // Static colliders are only ever tested against moving ones, so a room full of furniture
    // costs one pass per moving collider.
    std::vector<std::size_t> moving;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].moving) {
            moving.push_back(i);
        }
    }
    std::vector<ColliderPair> pairs;
    for (std::size_t a = 0; a < entries.size(); ++a) {
        const auto consider = [&](std::size_t b) {
            if (Notified(entries[a], entries[b], table)) {
                pairs.emplace_back(entries[a].collider, entries[b].collider);
            }
        };
        if (entries[a].moving) {
            for (std::size_t b = a + 1; b < entries.size(); ++b) {
                consider(b);
            }
        } else {
            for (const std::size_t b : moving) {
                if (b > a) {
                    consider(b);
                }
            }
        }
    }
    return pairs;
}

}  // namespace Engine::detail
