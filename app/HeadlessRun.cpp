/*
 * Runs the application once without a window and returns the exit code. The script is read first,
 * so a bad one fails before the renderer and the world are built. With a script, `ScriptRunner`
 * drives the frame loop; without one, the loop runs the requested number of frames.
 */
#include "HeadlessRun.h"

#include <iostream>

#include "AppOptions.h"
#include "AppSession.h"
#include "AppWorld.h"
#include "FrameLoop.h"
#include "RobotScript.h"
#include "ScriptRunner.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/gl/GlRenderer.h"

int RunHeadless(const AppOptions& options) {
    RobotScriptResult script;
    if (!ReadScriptOption(options.scriptPath, script))
        return 1;
    Engine::GlRenderer::CreateResult renderer = Engine::GlRenderer::Create();
    if (!renderer) {
        std::cerr << kAppName << ": no headless renderer: " << renderer.error << "\n";
        return 1;
    }
    AppWorld::CreateResult app = AppWorld::Create(options);
    if (!app) {
        std::cerr << kAppName << ": " << app.error << "\n";
        return 1;
    }

    Engine::ScriptedInput input;
    Engine::World& world = app.app->GetWorld();
    // Locals are destroyed in reverse order, so the session must be declared after the renderer,
    // world and input: it then unplugs them while they still exist.
    const AppSession session(world, *renderer.renderer, input);
    FrameLoop loop(world);
    if (!script) {
        // Simulated time, not real time: 120 frames advance the world by two seconds however fast
        // they run.
        loop.RunFrames(options.frames, 1.0 / 60.0);
        std::cout << kAppName << ": ran " << loop.GetFrameCount() << " frames headless\n";
        return 0;
    }

    ScriptRunner runner(*app.app, input, loop, options.outFolder, std::cout);
    const ScriptRunner::Result result = runner.Run(*script.script);
    return ScriptRunner::Report(result, options.scriptPath, loop);
}
