/*
 * Converts between world space and a surface's flat coordinates, casts rays onto its plane and
 * keeps the list of footprints registered on it. The conversions use only the transform's position
 * and rotation, so its scale plays no part. Registration rests on two structures that must agree:
 * `objects` holds the order and `listed` the slot of each footprint. Removal only empties a slot;
 * the next call of Objects() compacts the list and rewrites the slots.
 */
#include "core/Surface.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/Product.h"
#include "core/SurfaceCollider.h"
#include "core/SurfaceType.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/Transform.h"

namespace StandardConfigurator {

void Surface::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("size", size);
    visitor("surfaceType", surfaceType);
}

// The rectangle is centred on the origin: a size of 4 by 2 gives the corner (-2, -1), width 4 and
// height 2.
Engine::Rect Surface::ToRect() const {
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Engine::Plane Surface::ToPlane() const {
    const Engine::Transform& transform = GetTransform();
    return {transform.Forward(), transform.GetPosition()};
}

// Undoes the translation, then the rotation. The remaining z is the distance from the plane and is
// dropped, so a point off the plane maps to its projection.
glm::vec2 Surface::WorldToLocal(const glm::vec3& point) const {
    const Engine::Transform& transform = GetTransform();
    const glm::vec3 local =
        glm::inverse(transform.GetRotation()) * (point - transform.GetPosition());
    return {local.x, local.y};
}

glm::vec3 Surface::LocalToWorld(const glm::vec2& point) const {
    const Engine::Transform& transform = GetTransform();
    return transform.GetRotation() * glm::vec3(point.x, point.y, 0.0f) + transform.GetPosition();
}

// The result says whether the ray meets the endless plane; whether it lands within the rectangle
// is told by hit.inBounds alone.
bool Surface::Raycast(const Engine::Ray& ray, SurfaceHit& hit) const {
    hit = SurfaceHit{};
    float enter = 0;
    if (!ToPlane().Raycast(ray, enter)) {
        return false;
    }
    hit.pointUnclamped = WorldToLocal(ray.GetPoint(enter));
    hit.enter = enter;
    hit.inBounds = true;
    const glm::vec2 half = extents();
    const glm::vec2 point = hit.pointUnclamped;
    // Only the offending coordinate is kept, so the score of a miss measures how far the hit
    // lies beyond that one edge.
    if (point.x < -half.x || point.x > half.x) {
        hit.inBounds = false;
        hit.pointClamped = {Engine::MathUtil::Clamp(point.x, -half.x, half.x), 0.0f};
    } else if (point.y < -half.y || point.y > half.y) {
        hit.inBounds = false;
        hit.pointClamped = {0.0f, Engine::MathUtil::Clamp(point.y, -half.y, half.y)};
    }
    return true;
}

bool Surface::CollidesWithAnything(const Engine::Rect& rect) const {
    for (const Engine::Ref<SurfaceCollider>& footprint : objects) {
        if (footprint && !footprint->IsDestroyPending() && footprint->rect.Overlaps(rect)) {
            return true;
        }
    }
    return false;
}

const std::vector<Engine::Ref<SurfaceCollider>>& Surface::Objects() const {
    if (objectsHaveGaps) {
        objectsHaveGaps = false;
        std::size_t kept = 0;
        for (Engine::Ref<SurfaceCollider>& entry : objects) {
            if (SurfaceCollider* footprint = entry.Get()) {
                // Slots must follow the entries as they move down: from A, gap, C, the last goes
                // from slot 2 to slot 1.
                listed[footprint] = kept;
                objects[kept++] = std::move(entry);
            }
        }
        objects.resize(kept);
    }
    return objects;
}

void Surface::AddObject(SurfaceCollider& footprint) {
    if (!HasObject(footprint)) {
        listed[&footprint] = objects.size();
        objects.emplace_back(footprint);
    }
}

void Surface::RemoveObject(SurfaceCollider& footprint) {
    const auto found = listed.find(&footprint);
    if (found == listed.end())
        return;
    const std::size_t slot = found->second;
    listed.erase(found);
    // The entry is compared as well because `listed` may hold a stale address or slot, and another
    // footprint's entry must not be emptied.
    if (slot < objects.size() && objects[slot].Get() == &footprint) {
        objects[slot].Reset();
        objectsHaveGaps = true;
    }
}

bool Surface::HasObject(const SurfaceCollider& footprint) const {
    const auto found = listed.find(&footprint);
    return found != listed.end() && found->second < objects.size() &&
           objects[found->second].Get() == &footprint;
}

void Surface::OnCreate() {
    product = GetComponentInParent<Product>(true);
}

void Surface::OnFirstFrame() {
    if (!surfaceType) {
        Engine::Log::Warning("SurfaceType not set", this);
    }
}

}  // namespace StandardConfigurator
