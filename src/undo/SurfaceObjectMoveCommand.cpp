/*
 * Puts a surface product's footprint back at either end of a recorded move. Undo and Redo each
 * hand one end (surface, position, and whether a surface was set when the move was recorded) to
 * the shared Apply, which drops the step if the footprint or a surface it needs is gone, then sets
 * the surface and, last, the position.
 */
#include "undo/SurfaceObjectMoveCommand.h"

#include "core/Surface.h"
#include "core/SurfaceCollider.h"

namespace StandardConfigurator {

namespace {

void Apply(const Engine::Ref<SurfaceCollider>& col, const Engine::Ref<Surface>& surface,
           bool surfaceWasSet, glm::vec2 position) {
    // An end recorded without a surface passes this test; then only the position is set, on
    // whatever surface the footprint has by then.
    if (!col || (surfaceWasSet && !surface))
        return;
    // Coordinates mean something only on their own surface.
    if (surface)
        col->SetSurface(surface.Get());
    col->SetPosition(position);
}

}  // namespace

SurfaceObjectMoveCommand::SurfaceObjectMoveCommand(SurfaceCollider& collider, glm::vec2 fromPos,
                                                   glm::vec2 toPos)
    : SurfaceObjectMoveCommand(collider, collider.surface.Get(), fromPos, collider.surface.Get(),
                               toPos) {}

SurfaceObjectMoveCommand::SurfaceObjectMoveCommand(SurfaceCollider& collider, Surface* fromOn,
                                                   glm::vec2 fromPos, Surface* toOn,
                                                   glm::vec2 toPos)
    : col(collider),
      from(fromPos),
      to(toPos),
      fromSurface(fromOn),
      toSurface(toOn),
      fromSurfaceWasSet(fromOn != nullptr),
      toSurfaceWasSet(toOn != nullptr) {}

void SurfaceObjectMoveCommand::Undo() {
    Apply(col, fromSurface, fromSurfaceWasSet, from);
}

void SurfaceObjectMoveCommand::Redo() {
    Apply(col, toSurface, toSurfaceWasSet, to);
}

}  // namespace StandardConfigurator
