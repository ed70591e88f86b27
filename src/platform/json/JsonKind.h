#pragma once
// Names the kind of a JSON value for error messages, without showing the value itself (it may
// be a misplaced secret).

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// "a string", "a boolean", "an integer", "a fractional number", "an object", "an array", "null".
[[nodiscard]] std::string JsonKind(const nlohmann::json& value);

}  // namespace Engine
