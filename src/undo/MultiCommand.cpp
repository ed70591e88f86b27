/*
 * Groups several commands so that they undo and redo as one. Both constructors and the list form
 * of Add pass each command to the single Add, which keeps their order.
 */
#include "undo/MultiCommand.h"

namespace StandardConfigurator {

MultiCommand::MultiCommand(std::vector<std::shared_ptr<Command>> children) {
    Add(std::move(children));
}

MultiCommand::MultiCommand(std::string commandName, std::vector<std::shared_ptr<Command>> children)
    : name(std::move(commandName)) {
    Add(std::move(children));
}

void MultiCommand::Add(std::vector<std::shared_ptr<Command>> more) {
    for (std::shared_ptr<Command>& command : more)
        Add(std::move(command));
}

void MultiCommand::Add(std::shared_ptr<Command> command) {
    commands.push_back(std::move(command));
}

std::string MultiCommand::ToString() const {
    return name.empty() ? "MultiCommand" : "MultiCommand(" + name + ")";
}

void MultiCommand::Undo() {
    // Goes backwards, since later commands may build on earlier ones: A, B, C is undone as C, B,
    // A. Null entries are skipped.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        if (*it)
            (*it)->Undo();
    }
}

void MultiCommand::Redo() {
    for (const std::shared_ptr<Command>& command : commands) {
        if (command)
            command->Redo();
    }
}

}  // namespace StandardConfigurator
