#pragma once
// A command that runs the same callback to undo and to redo.

#include <functional>

#include "undo/Command.h"

namespace StandardConfigurator {

class ActionCommand : public Command {
public:
    explicit ActionCommand(std::function<void()> callback) : action(std::move(callback)) {}

    void Undo() override;
    void Redo() override;

    std::function<void()> action;
};

}  // namespace StandardConfigurator
