#pragma once
// The world's renderer: draws every active camera in depth order in the frame's render phase.
// Worlds start with the none backend; the application installs a GPU one.

#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace Engine {

class WorldRendering final : public WorldExtension {
public:
    explicit WorldRendering(World& world);
    ~WorldRendering() override;

    [[nodiscard]] static WorldRendering& Of(World& world) {
        return world.GetExtension<WorldRendering>();
    }

    // The renderer must outlive its installation; none goes back to the none backend.
    void SetRenderer(Renderer* renderer);
    [[nodiscard]] Renderer& GetRenderer() const { return *current; }

    // Every active and enabled camera, by increasing depth.
    void RenderCameras();

private:
    World& owner;
    NullRenderer none;
    Renderer* current = &none;
    int systemId = 0;
};

}  // namespace Engine
