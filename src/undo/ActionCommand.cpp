/*
 * Runs one stored callback in both directions; an empty one does nothing.
 */
#include "undo/ActionCommand.h"

namespace StandardConfigurator {

void ActionCommand::Undo() {
    if (action)
        action();
}

void ActionCommand::Redo() {
    if (action)
        action();
}

}  // namespace StandardConfigurator
