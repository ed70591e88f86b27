#pragma once
// How a texture binding sizes its picture widget into the reference box: cover it (Fill), fit
// inside it (Limit), or leave the size alone (every other mode).

#include "platform/reflect/EnumTable.h"

namespace Dvar {

enum class DVarTextureScaleMode {
    None = 0,
    FitWidth_Unsupported = 1,
    FitHeight_Unsupported = 2,
    Fill = 3,
    Limit = 4,
    OriginalSize_Unsupported = 5,
};
KORVAN_ENUM_TABLE(DVarTextureScaleMode, {"None", 0}, {"FitWidth_Unsupported", 1},
                  {"FitHeight_Unsupported", 2}, {"Fill", 3}, {"Limit", 4},
                  {"OriginalSize_Unsupported", 5})

}  // namespace Dvar
