/*
 * Places a footprint on a surface, turns its object to suit and detects or resolves overlaps with
 * neighbours. SetSurface registers the footprint and may rotate the object; SetPosition then
 * stores the surface coordinates, moves the object and has UpdateCache rebuild localRect and rect.
 * The push, clamp and snap methods read those cached rectangles and move through SetPosition, so
 * they need a surface and an up-to-date cache. SetSurface itself does not refresh the cache.
 */
#include "core/SurfaceCollider.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/Product.h"
#include "core/Surface.h"
#include "core/SurfaceType.h"
#include "platform/log/Log.h"
#include "platform/math/Rotation.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/Transform.h"

namespace StandardConfigurator {
namespace {

bool ListsType(const std::vector<Engine::Ref<SurfaceType>>& types, const SurfaceType* type) {
    if (type == nullptr) {
        return false;
    }
    for (const Engine::Ref<SurfaceType>& entry : types) {
        if (entry.Get() == type) {
            return true;
        }
    }
    return false;
}

// Each turn maps (x, y) to (-y, x), a quarter turn counterclockwise: (1, 0) becomes (0, 1).
glm::vec2 QuarterTurns(glm::vec2 v, int turns) {
    for (int i = 0; i < turns; ++i) {
        v = {-v.y, v.x};
    }
    return v;
}

// Footprints that overlap by at most this much on each side still count as apart, so that
// neighbours placed edge to edge are not reported as colliding through rounding.
constexpr float kCollisionTolerance = 0.001f;

}  // namespace

void SurfaceCollider::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("disableCollision", disableCollision);
    visitor("wallSurfaces", wallSurfaces);
    visitor("floorSurfaces", floorSurfaces);
    visitor("wallCollider", wallCollider);
    visitor("floorCollider", floorCollider);
    visitor("localPos", localPos);
    visitor("_aabbAngle", _aabbAngle);
}

bool SurfaceCollider::IsWallType(const SurfaceType* type) const {
    return ListsType(wallSurfaces, type);
}

bool SurfaceCollider::IsFloorType(const SurfaceType* type) const {
    return ListsType(floorSurfaces, type);
}

void SurfaceCollider::SetAabbAngle(int quarterTurns) {
    _aabbAngle = quarterTurns;
    UpdateCache();
}

// The old surface lets go before the new one is stored, so the footprint does not stay listed on
// both. Null merely detaches it. If the target already lists the footprint, the object's rotation
// is left alone.
void SurfaceCollider::SetSurface(Surface* targetSurface) {
    if (surface.Get() == targetSurface) {
        return;
    }
    if (surface) {
        surface->RemoveObject(*this);
    }
    surface = targetSurface;
    if (targetSurface == nullptr || targetSurface->HasObject(*this)) {
        return;
    }
    targetSurface->AddObject(*this);

    const SurfaceType* type = targetSurface->surfaceType.Get();
    const glm::quat surfaceRotation = targetSurface->GetTransform().GetRotation();
    Engine::Transform& transform = GetTransform();
    if (IsWallType(type)) {
        transform.SetRotation(surfaceRotation);
    }
    // Standing on a surface turns the product's up axis onto the surface's normal; when a type
    // is listed both ways, standing wins.
    if (IsFloorType(type)) {
        transform.SetRotation(surfaceRotation * Engine::Rotation::FromEuler({90, 0, 0}));
    }
}

void SurfaceCollider::SetPosition(glm::vec2 position) {
    if (!surface) {
        Engine::Log::Warning("No surface set. Set surface with SetSurface before positioning.",
                             this);
        return;
    }
    localPos = position;
    GetTransform().SetPosition(surface->LocalToWorld(position));
    if (product) {
        product->UpdateAttachedPositions(true);
    }
    UpdateCache();
}

// The collider is chosen by the surface's type; without a surface, or with a type that is not a
// wall type, the floor collider is used. Both store the maximum corner, so the size is subtracted:
// the default wall collider gives the corner (-0.5, 0) and the size 1 by 0.5.
void SurfaceCollider::UpdateCache() {
    if (surface && IsWallType(surface->surfaceType.Get())) {
        localRect = {wallCollider.x - wallCollider.width, wallCollider.y - wallCollider.height,
                     wallCollider.width, wallCollider.height};
    } else {
        const int turns = _aabbAngle % 4;
        // Standing on a surface points the product's z axis along the surface's negative y, so the
        // far edge becomes the lowest y.
        glm::vec2 corner{floorCollider.x - floorCollider.width, -floorCollider.y};
        glm::vec2 extent{floorCollider.width, floorCollider.height};
        if (turns > 0) {
            corner = QuarterTurns(corner, turns);
            extent = QuarterTurns(extent, turns);
        }
        // A turned size points backwards along an axis; keep the rectangle's corner minimal.
        if (extent.x < 0) {
            extent.x = -extent.x;
            corner.x -= extent.x;
        }
        if (extent.y < 0) {
            extent.y = -extent.y;
            corner.y -= extent.y;
        }
        localRect = {corner.x, corner.y, extent.x, extent.y};
    }
    rect = localRect.MovedBy(localPos);
}

// `force` overrides only this footprint's own disableCollision; neighbours that have it set are
// still left out. Without a surface the result is empty.
std::vector<SurfaceCollider*> SurfaceCollider::GetCollisions(bool force) {
    std::vector<SurfaceCollider*> found;
    if ((disableCollision && !force) || !surface) {
        return found;
    }
    // Only this rectangle shrinks: if its left edge is at 0.9995 and a neighbour ends at 1.0, the
    // tested edge is 1.0005 and the two count as apart.
    const Engine::Rect shrunk{rect.x + kCollisionTolerance, rect.y + kCollisionTolerance,
                              rect.width - 2 * kCollisionTolerance,
                              rect.height - 2 * kCollisionTolerance};
    for (const Engine::Ref<SurfaceCollider>& entry : surface->Objects()) {
        SurfaceCollider* other = entry.Get();
        // A product on its way out (a scene being replaced) leaves only at the frame's end; what
        // is placed meanwhile must not make way for it.
        if (other != nullptr && other != this && !other->disableCollision &&
            !other->IsDestroyPending() && shrunk.Overlaps(other->rect)) {
            found.push_back(other);
        }
    }
    return found;
}

bool SurfaceCollider::CollidesWithAnything(bool force) {
    return !GetCollisions(force).empty();
}

// localRect.xMin() is the left edge's offset from localPos. With xMax 2, spacing 0.1 and an offset
// of -0.5, x becomes 2.6 and the left edge lands on 2.1.
void SurfaceCollider::PushAgainstLeft(float xMax, float spacing) {
    SetPosition({xMax + spacing - localRect.xMin(), localPos.y});
}

void SurfaceCollider::PushAgainstRight(float xMin, float spacing) {
    SetPosition({xMin - spacing - localRect.xMax(), localPos.y});
}

void SurfaceCollider::PushAgainstDown(float yMin, float spacing) {
    SetPosition({localPos.x, yMin + spacing - localRect.yMin()});
}

void SurfaceCollider::PushAgainstUp(float yMax, float spacing) {
    SetPosition({localPos.x, yMax - spacing - localRect.yMax()});
}

void SurfaceCollider::KeepInsideSurface(float spacing) {
    if (!surface) {
        return;
    }
    // The tests use the rectangle from before the pushes. A footprint wider than the surface that
    // sticks out on both sides is pushed twice, and the right edge has the last word; likewise the
    // top edge in y.
    const Engine::Rect r = rect;
    const Engine::Rect s = surface->ToRect();
    if (r.xMin() < s.xMin()) {
        PushAgainstLeft(s.xMin(), spacing);
    }
    if (r.xMax() > s.xMax()) {
        PushAgainstRight(s.xMax(), spacing);
    }
    if (r.yMin() < s.yMin()) {
        PushAgainstDown(s.yMin(), spacing);
    }
    if (r.yMax() > s.yMax()) {
        PushAgainstUp(s.yMax(), spacing);
    }
}

// Facing edges are set `spacing` apart, while matching edges are made flush. All tests use the
// rectangles from before the first push, so when several match on one axis, the last one decides.
void SurfaceCollider::SnapAlligned(SurfaceCollider& other, float bias, float spacing) {
    const Engine::Rect r = rect;
    const Engine::Rect o = other.rect;
    if (std::fabs(r.xMin() - o.xMax()) < bias) {
        PushAgainstLeft(o.xMax(), spacing);
    }
    if (std::fabs(r.xMax() - o.xMin()) < bias) {
        PushAgainstRight(o.xMin(), spacing);
    }
    if (std::fabs(r.xMin() - o.xMin()) < bias) {
        PushAgainstLeft(o.xMin(), 0);
    }
    if (std::fabs(r.xMax() - o.xMax()) < bias) {
        PushAgainstRight(o.xMax(), 0);
    }
    if (std::fabs(r.yMin() - o.yMax()) < bias) {
        PushAgainstDown(o.yMax(), spacing);
    }
    if (std::fabs(r.yMax() - o.yMin()) < bias) {
        PushAgainstUp(o.yMin(), spacing);
    }
    if (std::fabs(r.yMin() - o.yMin()) < bias) {
        PushAgainstDown(o.yMin(), 0);
    }
    if (std::fabs(r.yMax() - o.yMax()) < bias) {
        PushAgainstUp(o.yMax(), 0);
    }
}

void SurfaceCollider::SnapSolid(SurfaceCollider& other, float bias, float spacing) {
    const Engine::Rect r = rect;
    const Engine::Rect o = other.rect;
    // Each depth is the travel needed to leave `other` on that side, plus bias. If one is not
    // positive, the two are already at least spacing plus bias apart there and nothing moves. For
    // x ranges 0.9 to 1.9 against 0 to 1, equal y ranges 0 to 1, spacing 0 and bias 0.1, the
    // depths are 0.2, 2.0, 1.1 and 1.1, so it leaves to the right.
    const float depths[4] = {
        o.xMax() - r.xMin() + spacing + bias,  // out to the right of other
        r.xMax() - o.xMin() + spacing + bias,  // out to the left
        o.yMax() - r.yMin() + spacing + bias,  // out above
        r.yMax() - o.yMin() + spacing + bias,  // out below
    };
    int least = 0;
    for (int i = 0; i < 4; ++i) {
        if (!(depths[i] > 0)) {
            return;
        }
        if (depths[i] < depths[least]) {
            least = i;
        }
    }
    if (least < 2) {
        if (least == 0) {
            PushAgainstLeft(o.xMax(), spacing);
        } else {
            PushAgainstRight(o.xMin(), spacing);
        }
        // Edges are aligned only on the other axis, so the push out of `other` is not undone.
        if (std::fabs(r.yMin() - o.yMin()) < bias) {
            PushAgainstDown(o.yMin(), 0);
        }
        if (std::fabs(r.yMax() - o.yMax()) < bias) {
            PushAgainstUp(o.yMax(), 0);
        }
    } else {
        if (least == 2) {
            PushAgainstDown(o.yMax(), spacing);
        } else {
            PushAgainstUp(o.yMin(), spacing);
        }
        if (std::fabs(r.xMin() - o.xMin()) < bias) {
            PushAgainstLeft(o.xMin(), 0);
        }
        if (std::fabs(r.xMax() - o.xMax()) < bias) {
            PushAgainstRight(o.xMax(), 0);
        }
    }
}

void SurfaceCollider::OnDestroy() {
    if (surface) {
        surface->RemoveObject(*this);
    }
}

}  // namespace StandardConfigurator
