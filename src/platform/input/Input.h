#pragma once
// The world's input: this frame's state, filled at the start of every frame (the input phase)
// from the installed source (the window, or a script in tests and the headless robot).

#include "platform/input/InputSource.h"
#include "platform/input/InputState.h"
#include "platform/scene/World.h"

namespace Engine {

class Input final : public WorldExtension {
public:
    explicit Input(World& world);
    ~Input() override;

    [[nodiscard]] static Input& Of(World& world) { return world.GetExtension<Input>(); }
    [[nodiscard]] static const InputState& StateOf(World& world) { return Of(world).state; }

    // Non-owning; none stops polling (the state then only clears its per-frame flags).
    void SetSource(InputSource* source) { current = source; }
    [[nodiscard]] InputSource* GetSource() const { return current; }
    [[nodiscard]] const InputState& GetState() const { return state; }
    // The installed source's clipboard; none without a source or when it has none.
    [[nodiscard]] Clipboard* GetClipboard() const {
        return current ? current->GetClipboard() : nullptr;
    }

private:
    void Poll(World& world);

    World& owner;
    InputState state;
    InputSource* current = nullptr;
    int systemId = 0;
};

}  // namespace Engine
