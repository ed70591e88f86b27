#pragma once
// The families of square fiducial markers the tracker and the sheet writer know. Smaller grids
// are read from further away; larger ones tell more markers apart.

#include "platform/reflect/EnumTable.h"

namespace Engine {

enum class MarkerDictionary { Aruco4x4, Aruco5x5, Aruco6x6, AprilTag36h11 };
KORVAN_ENUM_TABLE(MarkerDictionary, {"Aruco4x4", 0}, {"Aruco5x5", 1}, {"Aruco6x6", 2},
                  {"AprilTag36h11", 3})

// How many ids the family has (ids run from 0).
[[nodiscard]] int MarkerCount(MarkerDictionary dictionary);

}  // namespace Engine
