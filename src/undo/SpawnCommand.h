#pragma once
// A product that appeared: undo hides it (despawn), redo shows it again (respawn). The product
// is never destroyed by the history, only deactivated and unregistered from its place.

#include "core/Fwd.h"
#include "platform/reflect/Ref.h"
#include "undo/Command.h"

namespace StandardConfigurator {

class SpawnCommand : public Command {
public:
    explicit SpawnCommand(Product& product);

    void Undo() override;
    void Redo() override;

    Engine::Ref<Product> product;

    // Shared with the despawn command and the furniture layer.
    static void Despawn(Product& product);
    static void Respawn(Product& product);
};

// A product that was erased: undo shows it again, redo hides it.
class DespawnCommand : public SpawnCommand {
public:
    explicit DespawnCommand(Product& product) : SpawnCommand(product) {}

    void Undo() override;
    void Redo() override;
};

}  // namespace StandardConfigurator
