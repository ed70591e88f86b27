#include "WindowedRun.h"

#include <iostream>

#include "AppOptions.h"
#include "AppSession.h"
#include "AppWorld.h"
#include "FrameLoop.h"
#include "RobotScript.h"
#include "ScriptRunner.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/window/Window.h"

namespace {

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
    RobotScriptResult script;
    if (!ReadScriptOption(options.scriptPath, script))
        return 1;
    if (!Engine::Window::IsDisplayAvailable()) {
        std::cerr << kAppName << ": no display to open a window on; run with --headless\n";
        return 1;
    }
    Engine::WindowOptions windowOptions;
    if (script) {
        // The script's pointer positions are pixels of its screen.
        windowOptions.width = script.script->screenWidth;
        windowOptions.height = script.script->screenHeight;
    }
    Engine::Window::OpenResult opened = Engine::Window::Open(windowOptions);
    if (!opened) {
        std::cerr << kAppName << ": cannot open a window: " << opened.error << "\n";
        return 1;
    }
    AppWorld::CreateResult app = AppWorld::Create(options);
    if (!app) {
        std::cerr << kAppName << ": " << app.error << "\n";
        return 1;
    }
    Engine::Window& window = *opened.window;
    Engine::World& world = app.app->GetWorld();
    Engine::ScriptedInput scripted;
    AppSession session(world, window.GetRenderer(), scripted);
    FrameLoop loop(world);
    // While the script drives the world, the window's own events are still taken (so it stays
    // responsive and can be closed) but go nowhere.
    Engine::InputState ignored;
    loop.SetAfterFrame([&window, &ignored] {
        window.Present();
        window.Poll(ignored, 0);
    });

    if (script) {
        // The script drives the room first; the user watches it being furnished.
        ScriptRunner runner(*app.app, scripted, loop, options.outFolder, std::cout);
        runner.SetStopRequest([&window] { return window.ShouldClose(); });
        const ScriptRunner::Result result = runner.Run(*script.script);
        const int code = ScriptRunner::Report(result, options.scriptPath, loop);
        if (code != 0 || result.quit || window.ShouldClose())
            return code;
    }

    session.SetInput(window);
    FitCameras(world, window);
    loop.SetAfterFrame([&] {
        window.Present();
        FitCameras(world, window);
    });
    loop.RunMeasured([&window] { return window.ShouldClose(); });
    return 0;
}
