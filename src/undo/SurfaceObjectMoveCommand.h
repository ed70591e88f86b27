#pragma once
// A surface product moved between two positions on its surface. Only the coordinates are kept:
// undoing a move between walls puts it at the old coordinates on the wall it is on now.

#include <glm/vec2.hpp>

#include "core/Fwd.h"
#include "platform/reflect/Ref.h"
#include "undo/Command.h"

namespace StandardConfigurator {

class SurfaceObjectMoveCommand : public Command {
public:
    SurfaceObjectMoveCommand(SurfaceCollider& collider, glm::vec2 from, glm::vec2 to);

    void Undo() override;
    void Redo() override;

    Engine::Ref<SurfaceCollider> col;
    glm::vec2 from;
    glm::vec2 to;
};

}  // namespace StandardConfigurator
