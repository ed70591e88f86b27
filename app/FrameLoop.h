#pragma once
// Runs the world's frames: headless with a fixed frame time as fast as the machine allows, or
// with the time measured between frames at the pace the window presents them.

#include <chrono>
#include <functional>
#include <utility>

namespace Engine {
class World;
}

class FrameLoop {
public:
    // A stall (a breakpoint, a dragged window) counts as this much time, so physics and tweens
    // do not leap after it.
    static constexpr double kMaxFrameTime = 0.1;

    explicit FrameLoop(Engine::World& world);

    // One frame of the given length.
    void RunFrame(double deltaSeconds);
    // `count` frames of `deltaSeconds` each.
    void RunFrames(int count, double deltaSeconds);
    // Frames with measured lengths until `shouldStop` answers true.
    void RunMeasured(const std::function<bool()>& shouldStop);
    // Runs after every frame, whoever runs it (a window presents the picture here, which waits
    // for the display when it synchronises).
    void SetAfterFrame(std::function<void()> action) { afterFrame = std::move(action); }

    [[nodiscard]] long GetFrameCount() const { return frameCount; }
    // The real time the longest frame's work took, in milliseconds, presenting the picture not
    // counted (a window waits there for the display): a frame that waited for a reply or a file
    // shows here. The first frame, which starts every component and draws every screen for the
    // first time, is kept apart.
    [[nodiscard]] double GetLongestFrameMs() const { return longestFrameMs; }
    [[nodiscard]] double GetFirstFrameMs() const { return firstFrameMs; }

private:
    Engine::World& world;
    std::function<void()> afterFrame;
    long frameCount = 0;
    double longestFrameMs = 0;
    double firstFrameMs = 0;
};
