/*
 * Maps the type tag of a JSON value to a phrase with its article, ready to drop into a message.
 */
#include "platform/json/JsonKind.h"

#include <nlohmann/json.hpp>

namespace Engine {

std::string JsonKind(const nlohmann::json& value) {
    using Kind = nlohmann::json::value_t;
    switch (value.type()) {
        case Kind::string:
            return "a string";
        case Kind::boolean:
            return "a boolean";
        case Kind::number_integer:
        case Kind::number_unsigned:
            return "an integer";
        case Kind::number_float:
            return "a fractional number";
        case Kind::object:
            return "an object";
        case Kind::array:
            return "an array";
        // Covers null and also nlohmann's binary and discarded kinds, which have no phrase of
        // their own.
        default:
            return "null";
    }
}

}  // namespace Engine
