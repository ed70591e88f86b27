/*
 * Advances the world frame by frame and times each one. Both loops go through `RunFrame`, so
 * clamping, timing, counting and the after-frame action apply to fixed and measured runs alike.
 */
#include "FrameLoop.h"

#include <algorithm>

#include "platform/scene/World.h"

FrameLoop::FrameLoop(Engine::World& world_) : world(world_) {}

void FrameLoop::RunFrame(double deltaSeconds) {
    const auto start = std::chrono::steady_clock::now();
    // A negative length becomes 0 and a stall of 2.5 seconds becomes 0.1.
    world.RunFrame(std::clamp(deltaSeconds, 0.0, kMaxFrameTime));
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (frameCount == 0)
        firstFrameMs = took.count();
    else
        longestFrameMs = std::max(longestFrameMs, took.count());
    ++frameCount;
    if (afterFrame)
        afterFrame();
}

void FrameLoop::RunFrames(int count, double deltaSeconds) {
    for (int i = 0; i < count; ++i)
        RunFrame(deltaSeconds);
}

void FrameLoop::RunMeasured(const std::function<bool()>& shouldStop) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    // The first frame has no previous one to measure from: count it as one 60 Hz frame.
    double delta = 1.0 / 60.0;
    // The stop condition is asked before each frame, so a run can end without any. The measured
    // time includes the after-frame action.
    while (!shouldStop()) {
        RunFrame(delta);
        const Clock::time_point now = Clock::now();
        delta = std::chrono::duration<double>(now - last).count();
        last = now;
    }
}
