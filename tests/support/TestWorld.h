#pragma once
// A small world for tests: scripted input and settable UI answers are installed, and frames are
// stepped by hand with a fixed delta. The process-wide state starts afresh with each world and is
// reset again after it is gone, so no test sees what another left behind.

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/ProcessState.h"
#include "platform/scene/World.h"
#include "platform/tasks/WorldTasks.h"
#include "platform/ui/UiQueryService.h"
#include "support/PlainUiQueries.h"

namespace Testing {

class TestWorld {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    TestWorld() {
        Engine::Input::Of(world).SetSource(&input);
        world.GetExtension<Engine::UiQueryService>().Install(&ui);
    }
    ~TestWorld() {
        Engine::Input::Of(world).SetSource(nullptr);
        world.GetExtension<Engine::UiQueryService>().Install(nullptr);
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    void Frame(double deltaSeconds = kFrameTime) { world.RunFrame(deltaSeconds); }
    void Frames(int count, double deltaSeconds = kFrameTime) {
        for (int i = 0; i < count; ++i)
            world.RunFrame(deltaSeconds);
    }
    [[nodiscard]] const Engine::InputState& State() { return Engine::Input::StateOf(world); }
    [[nodiscard]] Engine::TaskScheduler& Tasks() { return Engine::WorldTasks::Of(world); }

    // First, so it resets before anything of the world is built and after all of it is gone.
    struct ProcessStateReset {
        ProcessStateReset() { Engine::ProcessState::ResetAll(); }
        ~ProcessStateReset() { Engine::ProcessState::ResetAll(); }
        ProcessStateReset(const ProcessStateReset&) = delete;
        ProcessStateReset& operator=(const ProcessStateReset&) = delete;
    } processStateReset;
    // Declared before the world so it outlives nothing that points into it.
    Engine::ScriptedInput input;
    PlainUiQueries ui;
    Engine::World world;
};

}  // namespace Testing
