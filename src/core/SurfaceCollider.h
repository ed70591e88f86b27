#pragma once
// A product's rectangular footprint on the surface it stands on or hangs from, kept in surface
// coordinates; it collides with the other footprints of that surface.

#include <vector>

#include <glm/vec2.hpp>

#include "core/Fwd.h"
#include "platform/math/Rect.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace StandardConfigurator {

class SurfaceCollider : public Engine::Component {
    KORVAN_OBJECT(SurfaceCollider, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Set by the product when it is created.
    Engine::Ref<Product> product;
    // Neither collides nor is collided with, unless a caller forces the test.
    bool disableCollision = false;
    std::vector<Engine::Ref<SurfaceType>> wallSurfaces;
    std::vector<Engine::Ref<SurfaceType>> floorSurfaces;
    // x and y hold the maximum corner: (right, top) in the product's x and y.
    Engine::Rect wallCollider{0.5f, 0.5f, 1.0f, 0.5f};
    // x and y hold the maximum corner: (right, far) in the product's x and z.
    Engine::Rect floorCollider{0.5f, 0.5f, 1.0f, 1.0f};
    glm::vec2 localPos{0, 0};
    Engine::Ref<Surface> surface;
    // Quarter turns of the floor footprint within the surface.
    int _aabbAngle = 0;

    // The footprint relative to localPos, and in surface coordinates; refreshed by UpdateCache.
    Engine::Rect localRect;
    Engine::Rect rect;

    [[nodiscard]] bool fitsOnWall() const { return !wallSurfaces.empty(); }
    [[nodiscard]] bool fitsOnFloor() const { return !floorSurfaces.empty(); }
    // A type counts only when set: a surface without a type is accepted by no footprint.
    [[nodiscard]] bool IsWallType(const SurfaceType* type) const;
    [[nodiscard]] bool IsFloorType(const SurfaceType* type) const;
    [[nodiscard]] bool Accepts(const SurfaceType* type) const {
        return IsWallType(type) || IsFloorType(type);
    }
    [[nodiscard]] int aabbAngle() const { return _aabbAngle; }
    void SetAabbAngle(int quarterTurns);

    void SetSurface(Surface* targetSurface);
    virtual void SetPosition(glm::vec2 position);
    void UpdateCache();

    // The other footprints of the surface this one overlaps, in registration order; footprints
    // without collision and those whose destroy is pending do not count.
    [[nodiscard]] std::vector<SurfaceCollider*> GetCollisions(bool force);
    [[nodiscard]] bool CollidesWithAnything(bool force);

    void PushAgainstLeft(float xMax, float spacing);
    void PushAgainstRight(float xMin, float spacing);
    void PushAgainstDown(float yMin, float spacing);
    void PushAgainstUp(float yMax, float spacing);
    void KeepInsideSurface(float spacing);
    void SnapAlligned(SurfaceCollider& other, float bias, float spacing);
    void SnapSolid(SurfaceCollider& other, float bias, float spacing);

protected:
    void OnDestroy() override;
};

}  // namespace StandardConfigurator
