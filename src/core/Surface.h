#pragma once
// A rectangular placement surface (a wall, the floor, a table top) with its own 2D coordinates in
// metres from its centre: x along its right axis, y along its up axis, normal along forward.

#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Fwd.h"
#include "core/SurfaceHit.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace StandardConfigurator {

class Surface : public Engine::Component {
    KORVAN_OBJECT(Surface, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    glm::vec2 size{1, 1};
    Engine::Ref<SurfaceType> surfaceType;
    // The product this surface belongs to; none for the room's own walls and floor.
    Engine::Ref<Product> product;
    // Footprints registered on this surface, in order of registration. An entry empties when its
    // footprint dies unlisted.
    [[nodiscard]] const std::vector<Engine::Ref<SurfaceCollider>>& Objects() const;

    [[nodiscard]] glm::vec2 extents() const { return size * 0.5f; }
    [[nodiscard]] Engine::Rect ToRect() const;
    [[nodiscard]] Engine::Plane ToPlane() const;
    [[nodiscard]] glm::vec2 WorldToLocal(const glm::vec3& point) const;
    [[nodiscard]] glm::vec3 LocalToWorld(const glm::vec2& point) const;
    bool Raycast(const Engine::Ray& ray, SurfaceHit& hit) const;
    // Any registered footprint overlaps `rect` (strictly); only footprints whose destroy is
    // pending are passed over.
    [[nodiscard]] bool CollidesWithAnything(const Engine::Rect& rect) const;

    // Registration, kept in order; used by footprints and by undo.
    void AddObject(SurfaceCollider& footprint);
    void RemoveObject(SurfaceCollider& footprint);
    [[nodiscard]] bool HasObject(const SurfaceCollider& footprint) const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    // A footprint taken off empties its entry, and Objects() closes the gaps once: a room's
    // floor holds thousands, so clearing it one footprint at a time must not move the rest.
    mutable std::vector<Engine::Ref<SurfaceCollider>> objects;
    mutable bool objectsHaveGaps = false;
    // Where each footprint AddObject listed stands in `objects`; an address whose footprint died
    // unlisted may remain, so the entry there decides.
    mutable std::unordered_map<const SurfaceCollider*, std::size_t> listed;
};

}  // namespace StandardConfigurator
