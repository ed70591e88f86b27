#pragma once
// A surface product moved between two places, each a surface and a position on it: undoing a
// move from one wall to another puts the product back on the wall it came from.

#include <glm/vec2.hpp>

#include "core/Fwd.h"
#include "platform/reflect/Ref.h"
#include "undo/Command.h"

namespace StandardConfigurator {

class SurfaceObjectMoveCommand : public Command {
public:
    // A move on the surface the footprint stands on now.
    SurfaceObjectMoveCommand(SurfaceCollider& collider, glm::vec2 from, glm::vec2 to);
    SurfaceObjectMoveCommand(SurfaceCollider& collider, Surface* fromSurface, glm::vec2 from,
                             Surface* toSurface, glm::vec2 to);

    void Undo() override;
    void Redo() override;

    Engine::Ref<SurfaceCollider> col;
    glm::vec2 from;
    glm::vec2 to;
    Engine::Ref<Surface> fromSurface;
    Engine::Ref<Surface> toSurface;

private:
    // Tells a surface that was none from one destroyed since (a table top that is gone): the
    // product is not placed on coordinates of a surface that no longer exists.
    bool fromSurfaceWasSet = false;
    bool toSurfaceWasSet = false;
};

}  // namespace StandardConfigurator
