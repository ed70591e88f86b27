#include "platform/physics/detail/OverlapPairs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include <glm/common.hpp>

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
    // A product's panels share its object; its body is looked for once.
    std::unordered_map<const SceneObject*, const Rigidbody*> bodies;
    for (Collider* collider : colliders) {
        StepEntry& entry = entries.emplace_back();
        const auto [known, added] = bodies.try_emplace(&collider->GetObject(), nullptr);
        if (added)
            known->second = collider->GetAttachedRigidbody();
        const Rigidbody* body = known->second;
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

// From this many moving colliders on, pairs are found by sweeping the colliders' spheres along
// one axis; below it, each moving collider meets the others one by one.
constexpr std::size_t kSweepFromMoving = 8;

// The candidate pairs (a, b), a < b and at least one of them moving, whose spheres' extents
// meet along the axis the spheres spread most on; every pair whose spheres touch is among them.
// None when a sphere is not finite: then the caller tests every pair.
std::optional<std::vector<std::pair<std::size_t, std::size_t>>> SweepCandidates(
    std::vector<StepEntry>& entries) {
    glm::dvec3 low(std::numeric_limits<double>::infinity());
    glm::dvec3 high(-std::numeric_limits<double>::infinity());
    for (StepEntry& entry : entries) {
        const Sphere& sphere = entry.GetSphere();
        if (!std::isfinite(sphere.radius) || !std::isfinite(sphere.center.x) ||
            !std::isfinite(sphere.center.y) || !std::isfinite(sphere.center.z))
            return std::nullopt;
        low = glm::min(low, sphere.center);
        high = glm::max(high, sphere.center);
    }
    const glm::dvec3 spread = high - low;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0
                     : spread.y >= spread.z                       ? 1
                                                                  : 2;
    struct Extent {
        double from;
        double to;
        std::size_t index;
    };
    std::vector<Extent> extents;
    extents.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Sphere& sphere = entries[i].sphere;
        // A margin past rounding, so touching spheres never fall between two extents.
        const double margin = 1e-9 * (1.0 + std::abs(sphere.center[axis]) + sphere.radius);
        extents.push_back({sphere.center[axis] - sphere.radius - margin,
                           sphere.center[axis] + sphere.radius + margin, i});
    }
    std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) {
        return a.from != b.from ? a.from < b.from : a.index < b.index;
    });
    std::vector<std::pair<std::size_t, std::size_t>> candidates;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        for (std::size_t j = i + 1; j < extents.size() && extents[j].from <= extents[i].to; ++j) {
            const std::size_t a = extents[i].index;
            const std::size_t b = extents[j].index;
            if (entries[a].moving || entries[b].moving)
                candidates.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    std::sort(candidates.begin(), candidates.end());
    return candidates;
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
    if (moving.empty())
        return pairs;
    // With every draggable product under a body, testing each moving collider against all the
    // others would grow with the square of the room.
    if (moving.size() >= kSweepFromMoving) {
        if (const auto candidates = SweepCandidates(entries)) {
            for (const auto& [a, b] : *candidates) {
                if (Notified(entries[a], entries[b], table))
                    pairs.emplace_back(entries[a].collider, entries[b].collider);
            }
            return pairs;
        }
    }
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
