#include "WindowedRun.h"

#include <iostream>

#include "AppOptions.h"
#include "AppWorld.h"
#include "FrameLoop.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldRendering.h"
#include "platform/window/Window.h"

namespace {

constexpr const char* kName = "korvan-configurator";

// The cameras that draw onto the window follow its drawable size.
void FitCameras(Engine::World& world, const Engine::Window& window) {
    const glm::ivec2 size = window.GetFramebufferSize();
    for (Engine::Camera* camera : Engine::Camera::GetAllInDrawOrder(world)) {
        if (!camera->targetTexture)
            camera->SetPixelSize(size.x, size.y);
    }
}

}  // namespace

int RunWindowed(const AppOptions& options) {
    if (!Engine::Window::IsDisplayAvailable()) {
        std::cerr << kName << ": no display to open a window on; run with --headless\n";
        return 1;
    }
    Engine::Window::OpenResult opened = Engine::Window::Open(Engine::WindowOptions{});
    if (!opened) {
        std::cerr << kName << ": cannot open a window: " << opened.error << "\n";
        return 1;
    }
    AppWorld::CreateResult app = AppWorld::Create(options);
    if (!app) {
        std::cerr << kName << ": " << app.error << "\n";
        return 1;
    }
    Engine::Window& window = *opened.window;
    Engine::World& world = app.app->GetWorld();
    Engine::WorldRendering::Of(world).SetRenderer(&window.GetRenderer());
    Engine::Input::Of(world).SetSource(&window);

    FrameLoop loop(world);
    FitCameras(world, window);
    loop.RunMeasured([&window] { return window.ShouldClose(); },
                     [&] {
                         window.Present();
                         FitCameras(world, window);
                     });

    Engine::Input::Of(world).SetSource(nullptr);
    Engine::WorldRendering::Of(world).SetRenderer(nullptr);
    return 0;
}
