/*
 * Hooks camera drawing into a world's render phase and hands each camera to the current renderer
 * between BeginFrame() and EndFrame().
 */
#include "platform/render/WorldRendering.h"

#include "platform/render/Camera.h"

namespace Engine {

WorldRendering::WorldRendering(World& world) : owner(world) {
    systemId = world.AddSystem(SystemPhase::Render, [this](World&) { RenderCameras(); });
}

WorldRendering::~WorldRendering() {
    // The system's callback captures this, so it must not outlive the extension.
    owner.RemoveSystem(systemId);
}

void WorldRendering::SetRenderer(Renderer* renderer) {
    current = renderer ? renderer : &none;
}

void WorldRendering::RenderCameras() {
    current->BeginFrame();
    for (const Camera* camera : Camera::GetAllInDrawOrder(owner)) {
        current->Render(*camera);
    }
    current->EndFrame();
}

}  // namespace Engine
