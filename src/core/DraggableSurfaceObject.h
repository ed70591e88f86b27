#pragma once
// The drag behaviour of free-standing and wall-hung products: slides the footprint along the
// surfaces it accepts, snaps it against its neighbours, keeps it inside the surface and reverts
// an invalid drop.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "core/Draggable.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/reflect/EnumTable.h"

namespace StandardConfigurator {

enum class SnapType { None = 0, Alligned = 1, Solid = 2 };
KORVAN_ENUM_TABLE(SnapType, {"None", 0}, {"Alligned", 1}, {"Solid", 2})

enum class Direction { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };
KORVAN_ENUM_TABLE(Direction, {"None", 0}, {"Up", 1}, {"Down", 2}, {"Left", 3}, {"Right", 4})

class DraggableSurfaceObject : public Draggable {
    KORVAN_OBJECT(DraggableSurfaceObject, Draggable)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    SnapType snapType = SnapType::Alligned;
    float snapSpacing = 0;
    Direction push = Direction::None;
    // Gap kept to the pushed edge; authoring keeps it at 0.0001 or more.
    float pushOffset = 0.01f;
    // The footprint origin minus the point under the pointer at press time.
    glm::vec2 offset{0, 0};
    glm::vec2 startPos{0, 0};
    Engine::Ref<Surface> startSurface;

    [[nodiscard]] SurfaceCollider* surfaceCollider();

    void OnPress(bool isDown) override;
    void OnDrag() override;
    void OnDragEnd() override;
    [[nodiscard]] bool IsValidPosition() override;
    virtual void ForcePush(Direction direction);
    [[nodiscard]] virtual bool IsInsideSurfaceRect(const Engine::Rect& surfaceRect);
    // A product still being spawned is destroyed; any other goes back to where the press began.
    void Revert();

private:
    // Through the UI's last pointer-event position; none without a main camera.
    [[nodiscard]] std::optional<Engine::Ray> PointerRay() const;
    // The active surfaces of the scene whose type the footprint accepts, except those of the
    // product itself and of the products resting on it.
    [[nodiscard]] std::vector<Surface*> Candidates(const SurfaceCollider& footprint);
    void SnapToNeighbours(SurfaceCollider& footprint);

    Engine::Ref<SurfaceCollider> cachedSurfaceCollider;
};

}  // namespace StandardConfigurator
