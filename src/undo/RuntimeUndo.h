#pragma once
// The undo history: two bounded stacks of recorded commands, for the whole run.

#include <memory>
#include <vector>

#include "undo/Command.h"

namespace StandardConfigurator {

class RuntimeUndo {
public:
    static constexpr int maxSteps = 20;

    // Oldest first, newest last.
    static std::vector<std::shared_ptr<Command>> undoHistory;
    static std::vector<std::shared_ptr<Command>> redoHistory;

    // Appends an action already carried out; drops the oldest beyond maxSteps; clears redo.
    static void Record(std::shared_ptr<Command> command);
    static void Undo();
    static void Redo();
    static void ClearHistory(bool clearUndo, bool clearRedo);
};

}  // namespace StandardConfigurator
