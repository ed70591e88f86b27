#include "undo/RuntimeUndo.h"

#include "core/Measurer.h"
#include "platform/log/Log.h"
#include "platform/scene/ProcessState.h"

namespace StandardConfigurator {

namespace {

// Back to the start of a run: the undo history.
const bool processStateRegistered =
    Engine::ProcessState::Register([] { RuntimeUndo::ClearHistory(true, true); });

}  // namespace

std::vector<std::shared_ptr<Command>> RuntimeUndo::undoHistory;
std::vector<std::shared_ptr<Command>> RuntimeUndo::redoHistory;

void RuntimeUndo::Record(std::shared_ptr<Command> command) {
    if (!command) {
        Engine::Log::Error(
            "RuntimeUndo::Record(): the command is empty; record the command of an action that "
            "was carried out");
        return;
    }
    undoHistory.push_back(std::move(command));
    while (undoHistory.size() > static_cast<std::size_t>(maxSteps))
        undoHistory.erase(undoHistory.begin());
    redoHistory.clear();
}

void RuntimeUndo::Undo() {
    if (undoHistory.empty())
        return;
    // Taken off first: the command may touch the history while it runs.
    std::shared_ptr<Command> command = std::move(undoHistory.back());
    undoHistory.pop_back();
    command->Undo();
    redoHistory.push_back(std::move(command));
    // A step back can take a product out of the room or bring one back, as a drop or an erase
    // does.
    Measurer::Refresh();
}

void RuntimeUndo::Redo() {
    if (redoHistory.empty())
        return;
    std::shared_ptr<Command> command = std::move(redoHistory.back());
    redoHistory.pop_back();
    command->Redo();
    undoHistory.push_back(std::move(command));
    Measurer::Refresh();
}

void RuntimeUndo::ClearHistory(bool clearUndo, bool clearRedo) {
    if (clearUndo)
        undoHistory.clear();
    if (clearRedo)
        redoHistory.clear();
}

}  // namespace StandardConfigurator
