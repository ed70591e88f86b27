#pragma once
// A marker tracker that sees what a test tells it to, whatever the frame shows: for tests of
// code built on the tracker (the AR mode) without pictures or OpenCV.

#include <map>

#include "platform/ar/MarkerTracker.h"

namespace Engine {

class ScriptedMarkerTracker final : public MarkerTracker {
public:
    // Seen at `pose` in every frame from now on, until Hide().
    void Show(int id, const MarkerPose& pose) { shown[id] = pose; }
    void Hide(int id) { shown.erase(id); }

    // The frame's pixels are not looked at.
    void Track(const Image& frame, double seconds) override;
    [[nodiscard]] std::string_view GetName() const override { return "scripted"; }

private:
    std::map<int, MarkerPose> shown;
};

}  // namespace Engine
