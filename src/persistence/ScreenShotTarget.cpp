#include "persistence/ScreenShotTarget.h"

#include "platform/render/Renderer.h"

namespace Persistence {

namespace {

constexpr int kDepthBits = 24;

}  // namespace

ScreenShotTarget::ScreenShotTarget(Engine::World& /*world*/) {}

ScreenShotTarget& ScreenShotTarget::Of(Engine::World& world) {
    return world.GetExtension<ScreenShotTarget>();
}

Engine::RenderTarget& ScreenShotTarget::For(Engine::Renderer& renderer, int width, int height) {
    if (target && drawnBy == &renderer && target->width == width && target->height == height)
        return *target;
    // A renderer that is no longer the world's may be gone; its buffers for a dead target are
    // collected by the renderer itself.
    if (target && drawnBy == &renderer)
        renderer.Release(*target);
    target = std::make_unique<Engine::RenderTarget>(width, height, kDepthBits);
    drawnBy = &renderer;
    return *target;
}

}  // namespace Persistence
