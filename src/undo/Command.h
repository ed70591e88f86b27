#pragma once
// An undoable action, recorded after it has been carried out.

#include <string>

namespace StandardConfigurator {

class Command {
public:
    virtual ~Command() = default;

    [[nodiscard]] virtual std::string ToString() const;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
};

}  // namespace StandardConfigurator
