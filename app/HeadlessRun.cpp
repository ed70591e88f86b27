#include "HeadlessRun.h"

#include <iostream>

#include "AppOptions.h"
#include "AppWorld.h"
#include "FrameLoop.h"
#include "RobotScript.h"
#include "ScriptRunner.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/WorldHttp.h"
#include "platform/render/WorldRendering.h"
#include "platform/render/gl/GlRenderer.h"

namespace {

constexpr const char* kName = "korvan-configurator";

// Installs the renderer, the input source and the HTTP client for as long as the run lasts, and
// takes them out again before the world goes.
class HeadlessSession {
public:
    HeadlessSession(Engine::World& world_, Engine::Renderer& renderer, Engine::ScriptedInput& input)
        : world(world_) {
        Engine::WorldRendering::Of(world).SetRenderer(&renderer);
        Engine::Input::Of(world).SetSource(&input);
        Engine::WorldHttp::Of(world).Install(&http);
    }
    ~HeadlessSession() {
        Engine::WorldHttp::Of(world).Install(nullptr);
        Engine::Input::Of(world).SetSource(nullptr);
        Engine::WorldRendering::Of(world).SetRenderer(nullptr);
    }
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

private:
    Engine::World& world;
    Engine::CurlHttpClient http;
};

}  // namespace

int RunHeadless(const AppOptions& options) {
    // Check the script before anything is built, so a typo costs no start-up.
    RobotScriptResult script;
    if (!options.scriptPath.empty()) {
        script = ReadRobotScript(options.scriptPath);
        if (!script) {
            std::cerr << kName << ": " << script.error << "\n";
            return 1;
        }
    }
    Engine::GlRenderer::CreateResult renderer = Engine::GlRenderer::Create();
    if (!renderer) {
        std::cerr << kName << ": no headless renderer: " << renderer.error << "\n";
        return 1;
    }
    AppWorld::CreateResult app = AppWorld::Create(options);
    if (!app) {
        std::cerr << kName << ": " << app.error << "\n";
        return 1;
    }

    Engine::ScriptedInput input;
    Engine::World& world = app.app->GetWorld();
    const HeadlessSession session(world, *renderer.renderer, input);
    FrameLoop loop(world);
    if (!script) {
        loop.RunFrames(options.frames, 1.0 / 60.0);
        std::cout << kName << ": ran " << loop.GetFrameCount() << " frames headless\n";
        return 0;
    }

    ScriptRunner runner(*app.app, input, loop, options.outFolder, std::cout);
    const ScriptRunner::Result result = runner.Run(*script.script);
    for (const std::filesystem::path& picture : result.screenshots)
        std::cout << kName << ": wrote " << picture.string() << "\n";
    if (!result) {
        std::cerr << kName << ": " << result.error << "\n";
        return 1;
    }
    if (result.loggedErrors > 0) {
        std::cerr << kName << ": " << options.scriptPath << ": " << result.loggedErrors
                  << " errors were logged while the script ran (see above)\n";
        return 1;
    }
    std::cout << kName << ": " << options.scriptPath << " ran " << loop.GetFrameCount()
              << " frames\n";
    return 0;
}
