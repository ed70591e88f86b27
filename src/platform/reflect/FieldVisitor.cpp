/*
 * Looks enum members up by value or by name with a linear scan; the first match wins.
 */
#include "platform/reflect/FieldVisitor.h"

namespace Engine {

const char* EnumTable::NameOf(int value) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].value == value) {
            return entries[i].name;
        }
    }
    return nullptr;
}

// Leaves `value` untouched when no entry matches.
bool EnumTable::ValueOf(std::string_view name, int& value) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (name == entries[i].name) {
            value = entries[i].value;
            return true;
        }
    }
    return false;
}

}  // namespace Engine
