#include "undo/SurfaceObjectMoveCommand.h"

#include "core/SurfaceCollider.h"

namespace StandardConfigurator {

SurfaceObjectMoveCommand::SurfaceObjectMoveCommand(SurfaceCollider& collider, glm::vec2 fromPos,
                                                   glm::vec2 toPos)
    : col(collider), from(fromPos), to(toPos) {}

void SurfaceObjectMoveCommand::Undo() {
    if (col)
        col->SetPosition(from);
}

void SurfaceObjectMoveCommand::Redo() {
    if (col)
        col->SetPosition(to);
}

}  // namespace StandardConfigurator
