#pragma once
// The render target a world's screenshots draw into, kept between shots of the same size: a new
// full-size target for every shot costs the renderer a new set of buffers each time.

#include <memory>

#include "platform/render/RenderTarget.h"
#include "platform/scene/World.h"

namespace Engine {
class Renderer;
}  // namespace Engine

namespace Persistence {

class ScreenShotTarget final : public Engine::WorldExtension {
public:
    explicit ScreenShotTarget(Engine::World& world);

    [[nodiscard]] static ScreenShotTarget& Of(Engine::World& world);

    // A target of `width` x `height` pixels drawn by `renderer`: the one of the last shot when
    // both still match, otherwise a new one, the old one released.
    [[nodiscard]] Engine::RenderTarget& For(Engine::Renderer& renderer, int width, int height);

private:
    std::unique_ptr<Engine::RenderTarget> target;
    Engine::Renderer* drawnBy = nullptr;
};

}  // namespace Persistence
