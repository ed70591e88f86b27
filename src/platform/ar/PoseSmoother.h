#pragma once
// Steadies one marker's pose over frames: small changes (corner noise of a still marker) are
// mostly filtered away, large ones (the marker or camera moving) are followed at once.

#include "platform/ar/MarkerPose.h"

namespace Engine {

class PoseSmoother {
public:
    // The share of a change kept when it is tiny; changes of fastDistance metres or fastDegrees
    // and more are taken whole, those in between in proportion.
    float minShare = 0.15f;
    float fastDistance = 0.01f;
    float fastDegrees = 3.0f;

    // The first pose after Reset() is taken as it is.
    [[nodiscard]] MarkerPose Add(const MarkerPose& measured);
    void Reset() { started = false; }

private:
    bool started = false;
    MarkerPose smoothed;
};

}  // namespace Engine
