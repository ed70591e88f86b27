#pragma once
// Replays a robot script against the application's world: queues its input on the scripted
// input source, runs its frames, spawns products the way a menu entry does and takes its
// screenshots into the output folder, and prints the priced order to its output.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "RobotScript.h"

namespace Engine {
class ScriptedInput;
class World;
}  // namespace Engine
namespace StandardConfigurator {
class ProductSpawner;
}

class AppWorld;
class FrameLoop;
namespace Pricing {
class Pricelist;
}  // namespace Pricing

class ScriptRunner {
public:
    struct Result {
        // The first failing step's message ("demo.json: steps[4].spawn: ..."); empty on success.
        std::string error;
        // The pictures written, in order.
        std::vector<std::filesystem::path> screenshots;
        // Errors the application logged while the script ran.
        int loggedErrors = 0;
        // The script asked to end the run (a window closes instead of staying open).
        bool quit = false;

        explicit operator bool() const { return error.empty(); }
    };

    // How long an order waits for the price list before it gives up.
    static constexpr double kPricelistTimeoutSeconds = 20;

    ScriptRunner(AppWorld& app, Engine::ScriptedInput& input, FrameLoop& loop,
                 std::filesystem::path outFolder, std::ostream& output);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    [[nodiscard]] Result Run(const RobotScript& script);

    // Asked before every step: true ends the run there as a quit step would (the user closed
    // the window the script runs in).
    void SetStopRequest(std::function<bool()> request) { stopRequest = std::move(request); }

    // Prints what a run wrote and how it ended, with the frame count, the longest frame after
    // the first ("maxFrameMs") and the first ("firstFrameMs"); the process exit code (0 ran, 1
    // failed or logged errors).
    [[nodiscard]] static int Report(const Result& result, const std::string& scriptPath,
                                    const FrameLoop& loop);

private:
    struct StepError {
        std::string message;
    };

    void RunStep(const RobotStep& step, Result& result);
    // Input queued since the last frame takes effect.
    void Flush();
    void Glide(glm::vec2 target, int frames);
    void Spawn(const RobotStep& step);
    void Screenshot(const RobotStep& step, Result& result);
    void Order(const RobotStep& step);
    // Runs frames until the step's object is shown.
    void WaitFor(const RobotStep& step);
    // Prints the text of the step's label.
    void PrintLabel(const RobotStep& step);
    // Downloads the country's prices, running frames until the reply is in.
    void DownloadPricelist(const RobotStep& step);
    void SetScreen(const RobotScript& script);

    AppWorld& app;
    Engine::ScriptedInput& input;
    FrameLoop& loop;
    std::filesystem::path outFolder;
    std::ostream& output;
    std::unique_ptr<Pricing::Pricelist> pricelist;
    double frameTime = 1.0 / 60.0;
    int screenWidth = 1280;
    int screenHeight = 720;
    glm::vec2 pointer{0, 0};
    StandardConfigurator::ProductSpawner* spawner = nullptr;
    std::function<bool()> stopRequest;
};
