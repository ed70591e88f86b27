#pragma once
// The world's UI layout phase, run after the late hooks: tweens, springs and animation players
// advance; labels apply their overflow; anchored widgets follow their rectangles; layouts with a
// pending reposition place their children (innermost first); scroll views coast and spring; UI
// cameras follow their roots.

#include "platform/scene/World.h"

namespace Engine {

class UiLayoutSystem final : public WorldExtension {
public:
    explicit UiLayoutSystem(World& world);
    ~UiLayoutSystem() override;
    UiLayoutSystem(const UiLayoutSystem&) = delete;
    UiLayoutSystem& operator=(const UiLayoutSystem&) = delete;

    // The world's layout phase, set up on first use.
    [[nodiscard]] static UiLayoutSystem& Of(World& world);

    // One pass, as the UI phase of a frame runs it.
    void Run(float deltaSeconds);

private:
    void UpdateAnimations(float deltaSeconds);
    void UpdateLayouts();

    World& owner;
    int systemId = 0;
};

}  // namespace Engine
