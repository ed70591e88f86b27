#pragma once
// How sure the tracker is of one marker, in the order AR code compares them: no pose, limited,
// detected (first seen), tracked (seen again), extended-tracked (just left the picture, its last
// pose held).

#include "platform/reflect/EnumTable.h"

namespace Engine {

enum class TrackingState { None = 0, Limited = 1, Detected = 2, Tracked = 3, ExtendedTracked = 4 };
KORVAN_ENUM_TABLE(TrackingState, {"None", 0}, {"Limited", 1}, {"Detected", 2}, {"Tracked", 3},
                  {"ExtendedTracked", 4})

// Detected, tracked and extended-tracked markers have a pose that content may be shown on.
[[nodiscard]] constexpr bool HasPose(TrackingState state) {
    return state == TrackingState::Detected || state == TrackingState::Tracked ||
           state == TrackingState::ExtendedTracked;
}

}  // namespace Engine
