#pragma once
// The series ids that have logos shipped with the application.

#include "platform/reflect/EnumTable.h"

namespace Server {

enum class Series {
    Lorba = 5,
    Veldrin = 6,
    Tarnel = 7,
    Korvan = 8,
    Quenor = 9,
    Brisal = 10,
    Ondrava = 11
};
KORVAN_ENUM_TABLE(Series, {"Lorba", 5}, {"Veldrin", 6}, {"Tarnel", 7}, {"Korvan", 8}, {"Quenor", 9},
                  {"Brisal", 10}, {"Ondrava", 11})

}  // namespace Server
