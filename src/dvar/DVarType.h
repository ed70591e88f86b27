#pragma once
// The declared kind of a dynamic variable's value; the server sends it as its number.

#include "platform/reflect/EnumTable.h"

namespace Dvar {

enum class DVarType {
    Invalid = -1,
    String = 0,
    Bool = 1,
    Int = 2,
    Float = 3,
    Color = 4,
    ImageURL = 5
};
KORVAN_ENUM_TABLE(DVarType, {"Invalid", -1}, {"String", 0}, {"Bool", 1}, {"Int", 2}, {"Float", 3},
                  {"Color", 4}, {"ImageURL", 5})

}  // namespace Dvar
