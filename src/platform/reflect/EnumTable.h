#pragma once
// Declares the member names of an enum for data files, next to the enum:
//
//     enum class SnapType { None = 0, Alligned = 1, Solid = 2 };
//     KORVAN_ENUM_TABLE(SnapType, {"None", 0}, {"Alligned", 1}, {"Solid", 2})

#include "platform/reflect/FieldVisitor.h"

#define KORVAN_ENUM_TABLE(EnumType, ...)                                              \
    inline const ::Engine::EnumTable& EnumTableOf(EnumType) {                         \
        static const ::Engine::EnumEntry entries[] = {__VA_ARGS__};                   \
        static const ::Engine::EnumTable table{#EnumType, entries,                    \
                                               sizeof(entries) / sizeof(entries[0])}; \
        return table;                                                                 \
    }
