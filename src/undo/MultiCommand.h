#pragma once
// Several commands as one step: undone last to first, redone first to last.

#include <memory>
#include <string>
#include <vector>

#include "undo/Command.h"

namespace StandardConfigurator {

class MultiCommand : public Command {
public:
    MultiCommand() = default;
    explicit MultiCommand(std::vector<std::shared_ptr<Command>> children);
    MultiCommand(std::string commandName, std::vector<std::shared_ptr<Command>> children);

    void Add(std::vector<std::shared_ptr<Command>> more);
    void Add(std::shared_ptr<Command> command);

    // "MultiCommand", or "MultiCommand(" + name + ")" when the name is set.
    [[nodiscard]] std::string ToString() const override;
    void Undo() override;
    void Redo() override;

    std::string name;
    std::vector<std::shared_ptr<Command>> commands;
};

}  // namespace StandardConfigurator
